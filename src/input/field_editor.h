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
// key's character code. The caller places the BIOS cursor on the cell of slot 0, with room for
// all m slots on that row. The field opens on its previous entry with the cursor on slot 0. On
// Esc every slot is empty; on Enter the field holds the entry. All output goes through the BIOS,
// whatever the output path; the screen is left as the edit left it, for the caller to redraw.
// InsertMode, shared by all fields, keeps its value from one call to the next.
uint8_t FieldEditor(platform::Pc& pc, image::ProgramSegment segment, uint16_t field);

}  // namespace docshow::input
