#include "output/text_export.h"

#include "input/field_editor.h"

namespace docshow::output {
namespace {

// DOS function 3Dh access code: reading and writing.
constexpr uint8_t kReadWrite = 0x02;
// The name DOS is given: the field's characters, ended by the first empty slot or the terminator.
constexpr uint16_t kFileName = image::kFileNameField + 1;

}  // namespace

flow::Next TextExport::Run() {
  screen_.ClearTextArea();
  // The prompt goes through DOS, which writes at the BIOS cursor whatever the output path.
  pc_.SetCursor(image::kWritePromptRow, 0);
  pc_.DisplayString(image::kWritePrompt);
  if (input::FieldEditor(pc_, segment_, image::kFileNameField) != input::kEnter) {
    return {flow::Step::kFullRedraw};
  }
  // Create replaces an existing file by an empty one. Where DOS refuses that, an existing file of
  // the name is written over from its start instead, and a longer file keeps its tail.
  std::optional<uint16_t> handle = pc_.CreateFile(kFileName);
  if (!handle) {
    handle = pc_.OpenFile(kFileName, kReadWrite);
  }
  if (handle) {
    pc_.WriteHandle(*handle, image::kTextStart, segment_.TextLength());
    pc_.CloseHandle(*handle);
  }
  return {flow::Step::kFullRedraw};
}

}  // namespace docshow::output
