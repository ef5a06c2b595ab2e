// ReadCommandKey: waits for a key that carries a command and says which.
#pragma once

#include <cstdint>

#include "image/layout.h"
#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::core {

struct CommandKey {
  image::CommandIndex index = image::CommandIndex::kLabelJump;
  uint8_t digit = 0;  // for the label jump: '1'..'9', '0' for F10
};

// Reads keys until one selects a command through ScanCodeTable or is F1-F10. 'S' and 's' flip
// DirectVideo instead; other keys are ignored.
CommandKey ReadCommandKey(platform::Pc& pc, image::ProgramSegment segment);

}  // namespace docshow::core
