// Named places in the BIOS data area (segment 0040h) and the text-mode video memory that the
// emulated BIOS keeps up to date. Programs may read them as they would on a PC.
#pragma once

#include <cstdint>

namespace docshow::platform::bda {

inline constexpr uint16_t kSegment = 0x0040;

inline constexpr uint16_t kEquipment = 0x0010;          // word; bits 4-5 the initial video mode
inline constexpr uint16_t kMemorySizeKb = 0x0013;       // word: conventional memory in KB
inline constexpr uint16_t kKeyboardHead = 0x001A;       // word: offset (in 0040h) of the next key
inline constexpr uint16_t kKeyboardTail = 0x001C;       // word: offset where the next key goes
inline constexpr uint16_t kKeyboardBuffer = 0x001E;     // 16 words: character low, scan high
inline constexpr uint16_t kKeyboardBufferEnd = 0x003E;  // one past the last slot
inline constexpr uint16_t kVideoMode = 0x0049;          // byte
inline constexpr uint16_t kVideoColumns = 0x004A;       // word
inline constexpr uint16_t kVideoPageSize = 0x004C;      // word: bytes per display page
inline constexpr uint16_t kVideoPageStart = 0x004E;     // word: offset of the active page
inline constexpr uint16_t kCursorPositions = 0x0050;    // 8 words, one a page: column low, row high
inline constexpr uint16_t kCursorShape = 0x0060;        // word: end line low, start line high
inline constexpr uint16_t kActivePage = 0x0062;         // byte
inline constexpr uint16_t kCrtControllerPort = 0x0063;  // word: 3B4h mono, 3D4h colour
inline constexpr uint16_t kKeyboardBufferStart = 0x0080;  // word: kKeyboardBuffer
inline constexpr uint16_t kKeyboardBufferLimit = 0x0082;  // word: kKeyboardBufferEnd
inline constexpr uint16_t kVideoRowsMinusOne = 0x0084;    // byte: 24 for 25 rows
inline constexpr uint16_t kCharacterHeight = 0x0085;      // word: scan lines a character

inline constexpr int kDisplayPages = 8;

}  // namespace docshow::platform::bda

namespace docshow::platform::video {

inline constexpr uint16_t kMonochromeSegment = 0xB000;  // mode 7
inline constexpr uint16_t kColourSegment = 0xB800;      // every other mode
inline constexpr uint16_t kMonochromeStatusPort = 0x03BA;
inline constexpr uint16_t kColourStatusPort = 0x03DA;
inline constexpr uint16_t kPageBytes = 0x1000;  // 80 x 25 cells of two bytes, rounded up to 4 KB
inline constexpr uint8_t kMonochromeMode = 7;
// What a mode set leaves in every cell: a space, light grey on black.
inline constexpr uint8_t kBlankCharacter = 0x20;
inline constexpr uint8_t kDefaultAttribute = 0x07;

// Bits of the CRT status register.
inline constexpr uint8_t kStatusRetrace = 0x01;  // display not active: memory safe to write
inline constexpr uint8_t kStatusVerticalRetrace = 0x08;

}  // namespace docshow::platform::video
