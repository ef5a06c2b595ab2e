// ReadCommandKey: waits for a key that carries a command and says which.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::core {

inline constexpr uint8_t kLabelCommand = 0;
inline constexpr uint8_t kEscCommand = 5;
inline constexpr uint8_t kUpCommand = 9;
inline constexpr int kCommandCount = 16;

struct CommandKey {
  uint8_t index = 0;  // CommandIndex 0..15
  uint8_t digit = 0;  // for index 0: '1'..'9', '0' for F10
};

// Reads keys until one selects a command through ScanCodeTable or is F1-F10. 'S' and 's' flip
// DirectVideo instead; other keys are ignored.
CommandKey ReadCommandKey(platform::Pc& pc, image::ProgramSegment segment);

}  // namespace docshow::core
