// The state behind a Machine and its services, one handler per BIOS or DOS function. Private to
// the platform: the handlers are spread over bios_*.cc and dos_*.cc, one file per service group.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace docshow::platform {

// The DOS error codes the services return in AX with carry set.
namespace dos_error {
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyOpenFiles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kInsufficientMemory = 8;
inline constexpr uint16_t kInvalidBlock = 9;
inline constexpr uint16_t kInvalidAccessCode = 0x0C;
}  // namespace dos_error

// Names an interrupt call in messages: "INT 10h function AH=4Fh".
std::string DescribeCall(uint8_t vector, uint8_t function);
[[noreturn]] void ThrowUnsupported(uint8_t vector, uint8_t function);

struct Machine::Impl {
  Impl(Machine& machine, Host& host, FileSystem& files, MachineOptions options);

  // The service dispatch: on the vector, then on AH.
  void Interrupt(uint8_t vector, Registers& regs);
  void CountServiceCall();

  // INT 10h (bios_video.cc).
  void OnCallVideo(Registers& regs);
  void OnVideoSetCursor(Registers& regs);              // 02h
  void OnVideoReadCursor(Registers& regs);             // 03h
  void OnVideoScrollUp(Registers& regs);               // 06h
  void OnVideoScrollDown(Registers& regs);             // 07h
  void OnVideoWriteCharAndAttribute(Registers& regs);  // 09h
  void OnVideoTeletype(Registers& regs);               // 0Eh
  void OnVideoGetMode(Registers& regs);                // 0Fh

  // The video hardware and BIOS video state shared by the handlers and the console.
  uint16_t VideoSegment() const;
  struct CursorPos {
    uint8_t row = 0;
    uint8_t column = 0;
  };
  CursorPos Cursor(uint8_t page) const;
  void SetCursor(uint8_t page, CursorPos cursor);
  // Byte offset of a cell of a page in video memory.
  static uint16_t CellOffset(uint8_t page, int row, int column);
  Cell ReadCell(uint8_t page, int row, int column) const;
  void WriteCell(uint8_t page, int row, int column, Cell cell);
  // Moves the window's rows up (lines > 0) or down (lines < 0) and blanks the rows left behind
  // with spaces in `fill`; a count of 0 or at least the window's height blanks it all.
  void ScrollWindow(uint8_t page, int lines, int top, int left, int bottom, int right,
                    uint8_t fill);
  void Teletype(uint8_t page, uint8_t character);
  // DOS console output: the teletype, with TAB expanded to the next multiple of 8 as DOS does.
  void ConsoleWrite(uint8_t character);
  void ResetVideo();

  // INT 16h (bios_keyboard.cc).
  void OnCallKeyboard(Registers& regs);
  void OnKeyboardRead(Registers& regs);    // 00h
  void OnKeyboardStatus(Registers& regs);  // 01h

  // INT 1Ah (bios_timer.cc).
  void OnCallTimer(Registers& regs);
  void OnTimerReadTickCount(Registers& regs);  // 00h

  // INT 21h (dos_*.cc) and INT 20h.
  void OnCallDos(Registers& regs);
  void OnDosDisplayString(Registers& regs);  // 09h
  void OnDosCreateFile(Registers& regs);     // 3Ch
  void OnDosOpenFile(Registers& regs);       // 3Dh
  void OnDosCloseHandle(Registers& regs);    // 3Eh
  void OnDosWriteHandle(Registers& regs);    // 40h
  void OnDosResizeMemory(Registers& regs);   // 4Ah
  void OnDosExecute(Registers& regs);        // 4Bh
  void OnDosTerminate(Registers& regs);      // 4Ch
  void OnTerminateOld(Registers& regs);      // INT 20h

  // Reads the zero-terminated name at segment:offset; false when none ends within kMaxName bytes.
  static constexpr int kMaxName = 128;
  bool ReadName(uint16_t segment, uint16_t offset, std::string& name) const;
  std::string InterpreterPath() const;
  // Whether `command` may run on the host, by NeverRunReason and the policy; the host is asked
  // only under kAsk, and told of a refusal it was not asked about.
  bool MayRunCommand(std::string_view command);

  // The process's handle table, as DOS keeps it in the PSP: 0-2 are the console, 3 and 4 the
  // standard AUX and PRN, which have nothing behind them and take what is written.
  static constexpr int kHandleCount = 20;
  struct HandleEntry {
    enum class Kind : uint8_t { kClosed, kConsole, kUnattached, kFile };
    Kind kind = Kind::kClosed;
    int file = 0;  // the FileSystem's handle for kFile
  };
  // Gives `file` the lowest free DOS handle (AX, carry clear), or reports `error` when the file
  // system refused it (nullopt) or no handle is free.
  void OpenHandle(Registers& regs, std::optional<int> file, uint16_t error);
  void CloseAllHandles();
  // DOS error returns: carry set and the code in AX.
  static void Fail(Registers& regs, uint16_t error);

  Machine& machine;
  Host& host;
  FileSystem& files;
  MachineOptions options;
  Memory memory;
  Keyboard keyboard;
  InterruptTrace trace;

  bool interrupts_enabled = true;
  uint32_t status_reads = 0;
  // Service calls (and status port reads) since the keyboard service was last used.
  uint64_t calls_without_keyboard = 0;
  // INT 16h 01h calls that found the buffer empty since the last 00h.
  uint32_t empty_polls = 0;

  uint16_t program_segment = 0;
  MemoryBlock program_block;
  std::array<HandleEntry, kHandleCount> handles{};
};

}  // namespace docshow::platform
