// The one-line editor behind every prompt, editing an InputField of the program's segment in
// place on the screen cell where the prompt left the cursor.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::input {

inline constexpr uint8_t kEsc = 0x1B;
inline constexpr uint8_t kEnter = 0x0D;

// Edits the InputField at `field` (its maximum-length byte) until Esc or Enter and returns that
// key's character code. On Esc every slot is empty; on Enter the field holds the entry.
uint8_t FieldEditor(platform::Pc& pc, image::ProgramSegment segment, uint16_t field);

}  // namespace docshow::input
