// The document image: where every field of the program's one 64 KB segment lives.
//
// A document image is a DOS EXE whose load image starts at in-segment offset 0x0100 (just
// behind the program segment prefix) and forms one segment with the PSP, exactly as a COM
// program does. All offsets below are in-segment offsets; the file offset of a byte of the load
// image is its in-segment offset minus kFileToSegment. Words are little-endian.
#pragma once

#include <cstdint>

namespace docshow::image {

// ---------------------------------------------------------------------------------------------
// MZ header (file offsets, not loaded).
inline constexpr uint32_t kHeaderSize = 0x40;
inline constexpr uint32_t kHeaderSignature = 0x00;      // "MZ"
inline constexpr uint32_t kHeaderLastPageBytes = 0x02;  // file size mod 512
inline constexpr uint32_t kHeaderPageCount = 0x04;      // file size / 512, rounded up
inline constexpr uint32_t kHeaderRelocationCount = 0x06;
inline constexpr uint32_t kHeaderParagraphs = 0x08;          // 4
inline constexpr uint32_t kHeaderMinExtraParagraphs = 0x0A;  // 0x1000 - load image paragraphs
inline constexpr uint32_t kHeaderMaxExtraParagraphs = 0x0C;  // 0xFFFF
inline constexpr uint32_t kHeaderInitialSs = 0x0E;           // 0xFFF0: the PSP segment itself
inline constexpr uint32_t kHeaderInitialSp = 0x10;           // 0xFFFE
inline constexpr uint32_t kHeaderChecksum = 0x12;
inline constexpr uint32_t kHeaderInitialIp = 0x14;        // 0x0100
inline constexpr uint32_t kHeaderInitialCs = 0x16;        // 0xFFF0
inline constexpr uint32_t kHeaderRelocationTable = 0x18;  // 0x0040
inline constexpr uint32_t kHeaderOverlayNumber = 0x1A;

inline constexpr uint16_t kHeaderSegmentValue = 0xFFF0;
inline constexpr uint16_t kHeaderStackPointer = 0xFFFE;
inline constexpr uint16_t kHeaderEntryPoint = 0x0100;
inline constexpr uint16_t kSegmentParagraphs = 0x1000;

// file offset = in-segment offset - kFileToSegment
inline constexpr uint32_t kFileToSegment = 0xC0;
inline constexpr uint16_t kLoadImageStart = 0x0100;

// ---------------------------------------------------------------------------------------------
// Program segment prefix fields the viewer reads (DOS builds them).
inline constexpr uint16_t kPspEnvironmentSegment = 0x002C;
inline constexpr uint16_t kPspFirstFcb = 0x005C;
inline constexpr uint16_t kPspSecondFcb = 0x006C;
inline constexpr uint16_t kPspCommandTail = 0x0080;

// ---------------------------------------------------------------------------------------------
// The fixed part of the load image: the same in every document image but for TitleField and
// the three size words.

// Code: set SP to kStackTop, call StartUp, then DOS 4Ch and INT 20h behind it.
inline constexpr uint16_t kEntryStub = 0x0100;
inline constexpr uint16_t kEntryStubSize = 14;

// Plain text for a text lister (CR LF lines, the empty one a lone LF), never read by the viewer.
inline constexpr uint16_t kBannerBlock = 0x010E;
inline constexpr uint16_t kBannerBlockSize = 388;
inline constexpr uint16_t kEndOfFileMark = 0x0292;  // 0x1A, belongs to the banner block

// CR LF "Press any key to continue......." '$'
inline constexpr uint16_t kContinueMessage = 0x0293;
inline constexpr uint16_t kContinueMessageSize = 35;
// BEL "Wrong video mode, cannot display text" CR LF '$'
inline constexpr uint16_t kVideoModeMessage = 0x02B6;
inline constexpr uint16_t kVideoModeMessageSize = 41;

inline constexpr uint16_t kVideoSegment = 0x02DF;   // word, 0xB000 in the image
inline constexpr uint16_t kCrtStatusPort = 0x02E1;  // word, 0x03BA in the image
inline constexpr uint16_t kVideoCell = 0x02E3;      // word, byte offset of the direct-output cell
inline constexpr uint16_t kAutoScrollRequest = 0x02E5;  // 0 or one of the requests below
inline constexpr uint16_t kQuitRequest = 0x02E6;        // 0 or 0xFF
inline constexpr uint16_t kHiddenText = 0x02E7;         // 0 or 0xFF
inline constexpr uint16_t kPendingLabel = 0x02E8;       // 0 or '0'..'9'
inline constexpr uint16_t kReserved = 0x02E9;
inline constexpr uint16_t kKeyboardLock = 0x02EA;  // 0 or 1
inline constexpr uint16_t kDirectVideo = 0x02EB;   // 0 BIOS output, 1 direct

// What an embedded command leaves in AutoScrollRequest for the main loop to act on.
inline constexpr uint8_t kScrollDownRequest = 1;
inline constexpr uint8_t kScrollUpRequest = 0xFF;
inline constexpr uint8_t kGoToTopRequest = 0xFE;

// The image holds the monochrome adapter's video segment and CRT status port; StartUp replaces
// them with the colour adapter's in any video mode but 7.
inline constexpr uint16_t kMonochromeVideoSegment = 0xB000;
inline constexpr uint16_t kMonochromeCrtStatusPort = 0x03BA;
inline constexpr uint16_t kColourVideoSegment = 0xB800;
inline constexpr uint16_t kColourCrtStatusPort = 0x03DA;

// The code regions. The image's own 8086 code lives here; the fixed data between them sits at
// offsets that code uses directly, so each region has a hard size.
struct CodeRegion {
  uint16_t start;
  uint16_t size;
};
inline constexpr CodeRegion kEntryStubRegion{kEntryStub, kEntryStubSize};
inline constexpr CodeRegion kCodeRegions[] = {
    {0x02EC, 1660},  // 0x02EC-0x0967
    {0x0969, 259},   // 0x0969-0x0A6B
    {0x0A8C, 788},   // 0x0A8C-0x0D9F
    {0x0DA1, 431},   // 0x0DA1-0x0F4F
    {0x1674, 244},   // 0x1674-0x1767
};

inline constexpr uint16_t kScrollDirection = 0x0968;  // byte, 0 down, 1 up
inline constexpr uint16_t kCommandTable = 0x0A6C;     // 16 words: handler offsets
inline constexpr uint16_t kCommandTableEntries = 16;
inline constexpr uint16_t kInsertMode = 0x0DA0;  // byte, 0 overwrite, 1 insert
// Four bytes that are zero in every image. The viewer keeps two words of its own here that govern
// chains of restarts (render/restart_watch.h): both start at 0 with every run.
inline constexpr uint16_t kRestartCount = 0x0F50;    // restarts since RestartSeen was saved
inline constexpr uint16_t kCommandRunMark = 0x0F52;  // text position of the last "~/X" run

// "  If you want to write to a file enter the file name." CR LF
// "  If you want to print the file enter LPT1 or LPT2" CR LF LF "  ENTER: " '$'
inline constexpr uint16_t kWritePrompt = 0x0F54;
inline constexpr uint16_t kWritePromptSize = 118;

// InputFields: a maximum-length byte m, m slots (0 = empty), a terminator that is always 0.
inline constexpr uint16_t kFileNameField = 0x0FCA;  // m = 64
inline constexpr uint8_t kFileNameLength = 64;

inline constexpr uint16_t kCurrentAttribute = 0x100D;  // byte, 0x1F in the image
// 80 bytes shown on row 24: help text in 0..62, "Row=dddd,Col=ddd " in 63..79.
inline constexpr uint16_t kStatusTemplate = 0x100E;
inline constexpr uint16_t kStatusHelpLength = 63;
inline constexpr uint16_t kStatusRowDigits = 67;    // four digits, units at 70
inline constexpr uint16_t kStatusColDigits = 76;    // three digits, units at 78
inline constexpr uint16_t kStatusPadding = 0x105E;  // 39 spaces, not shown

// Scan codes selecting CommandIndex 1..15 in order.
inline constexpr uint16_t kScanCodeTable = 0x1085;
inline constexpr uint16_t kScanCodeTableSize = 15;

// 80 shown bytes, then a spare one.
inline constexpr uint16_t kTitleField = 0x1095;
inline constexpr uint16_t kTitleFieldSize = 81;
inline constexpr uint16_t kTitleWidth = 80;

inline constexpr uint16_t kSearchLength = 0x10E6;  // word
inline constexpr uint16_t kSearchField = 0x10E8;   // m = 63
inline constexpr uint8_t kSearchFieldLength = 63;
// CR "Enter line number:" and 61 spaces, then a zero byte.
inline constexpr uint16_t kLineNumberPrompt = 0x1129;
inline constexpr uint16_t kLineNumberField = 0x117A;  // m = 4
inline constexpr uint8_t kLineNumberFieldLength = 4;
// CR "Enter string:" and 66 spaces, then a zero byte.
inline constexpr uint16_t kFindPrompt = 0x1180;
inline constexpr uint16_t kPromptSize = 81;

inline constexpr uint16_t kTopLine = 0x11D1;     // signed word
inline constexpr uint16_t kLeftOffset = 0x11D3;  // signed word
inline constexpr uint16_t kDrawRow = 0x11D5;     // word
// The three size words the preparation step fills in.
inline constexpr uint16_t kTextLength = 0x11D7;
inline constexpr uint16_t kLineTableCount = 0x11D9;
inline constexpr uint16_t kLineTableOffset = 0x11DB;

// The rest of the restart watch, zero in every image: the length of its current window (0 nothing
// saved, 0xFFFF a cycle found), then the chain's state as last saved, six words.
inline constexpr uint16_t kRestartPeriod = 0x11DD;
inline constexpr uint16_t kRestartSeen = 0x11DF;
inline constexpr uint16_t kRestartSeenSize = 12;
inline constexpr uint16_t kStackArea = 0x11EB;  // 1008 bytes, grows down from kStackTop
inline constexpr uint16_t kStackTop = 0x15DB;
inline constexpr uint16_t kSavedStack = 0x15DD;   // word SS, word SP
inline constexpr uint16_t kCommandTail = 0x15E5;  // length byte, then 128 bytes
inline constexpr uint16_t kCommandTailCapacity = 128;
// Environment segment, tail offset/segment, FCB 1 offset/segment, FCB 2 offset/segment.
inline constexpr uint16_t kExecParameterBlock = 0x1666;
inline constexpr uint16_t kExecParameterBlockSize = 14;

// The document text, then its LineTable.
inline constexpr uint16_t kTextStart = 0x1768;
// TextLength + 2 * LineTableCount may not exceed this: the image must end inside the segment.
inline constexpr uint32_t kMaxTextAndTable = 0x10000 - kTextStart;  // 59,544 bytes
// DOS starts the program with its stack at the top of the segment (the header's SP FFFEh): it
// leaves the entry address there, and an interrupt before the entry stub moves the stack takes
// more. Images docshow makes keep that much free, so that no text or LineTable byte is lost.
inline constexpr uint32_t kEntryStackReserve = 256;
inline constexpr uint32_t kMaxPreparedTextAndTable = kMaxTextAndTable - kEntryStackReserve;

// Attributes fixed across the viewer.
inline constexpr uint8_t kBarAttribute = 0x70;            // title bar, status line, repainted field
inline constexpr uint8_t kTypedAttribute = 0x71;          // empty field cells, characters as typed
inline constexpr uint8_t kExitAttribute = 0x17;           // row 24 after exit
inline constexpr uint8_t kCommandScreenAttribute = 0x1F;  // whole screen before a command runs
inline constexpr uint8_t kInitialTextAttribute = 0x1F;

}  // namespace docshow::image
