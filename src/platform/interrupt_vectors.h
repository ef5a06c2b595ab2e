// The PC's services that docshow's programs call, by interrupt vector, and the functions (AH)
// that are named outside the service itself: by the program's calls (Pc) and by those who watch a
// run through a Machine trace (lint's restart check, view --watch, the full redraw's sign).
#pragma once

#include <cstdint>

namespace docshow::platform {

inline constexpr uint8_t kVideoService = 0x10;     // the BIOS's screen
inline constexpr uint8_t kKeyboardService = 0x16;  // the BIOS's keyboard
inline constexpr uint8_t kClockService = 0x1A;     // the BIOS's tick count
inline constexpr uint8_t kDosTerminate = 0x20;     // DOS's end of a program, of old
inline constexpr uint8_t kDosService = 0x21;       // DOS

inline constexpr uint8_t kScrollDownFunction = 0x07;  // video: scroll a window down (or blank it)
inline constexpr uint8_t kReadKeyFunction = 0x00;     // keyboard: wait for a key and take it
inline constexpr uint8_t kKeyStatusFunction = 0x01;   // keyboard: look whether a key is there
inline constexpr uint8_t kReadTicksFunction = 0x00;   // clock: the tick count since midnight

}  // namespace docshow::platform
