#include "input/field_editor.h"

namespace docshow::input {

// Placeholder until the editor is built: every prompt is left as with Esc.
uint8_t FieldEditor(platform::Pc&, image::ProgramSegment, uint16_t) { return kEsc; }

}  // namespace docshow::input
