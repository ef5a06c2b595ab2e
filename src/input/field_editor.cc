#include "input/field_editor.h"

#include "input/input_field.h"

namespace docshow::input {
namespace {

// The editing keys other than Esc, Enter and Backspace are told by their scan code alone, so the
// keypad keys that share these codes edit whatever character they carry.
constexpr uint8_t kDelScan = 0x53;
constexpr uint8_t kLeftScan = 0x4B;
constexpr uint8_t kRightScan = 0x4D;
constexpr uint8_t kInsScan = 0x52;
constexpr uint8_t kHomeScan = 0x47;
constexpr uint8_t kEndScan = 0x4F;
constexpr uint8_t kBackspace = 0x08;
// Characters that may be typed into a field; control codes up to Esc and the upper half of the
// character set are refused.
constexpr uint8_t kFirstAccepted = 0x1C;
constexpr uint8_t kLastAccepted = 0x7F;
constexpr uint8_t kBlank = ' ';

class Editor {
 public:
  Editor(platform::Pc& pc, image::ProgramSegment segment, uint16_t field)
      : pc_(pc), segment_(segment), field_(segment, field), length_(field_.MaxLength()) {}

  uint8_t Run();

 private:
  void Type(uint8_t character);
  void Left();
  void Right();
  // Takes the character at p out, pulling the rest of the field down, and repaints.
  void DeleteAtPosition();
  // Opens slot p by pushing the rest of the field up (slot m - 1 is lost), and repaints.
  void MakeRoomAtPosition();
  // Paints the field from its start cell and puts the cursor back on the cell of p.
  void Repaint();
  // m blanks in 71h from the cursor's cell, then the entry from there in 70h; the cursor is put
  // back where it stood.
  void PaintField();
  void PlaceCursor() { pc_.SetCursor(start_.row, static_cast<uint8_t>(start_.column + position_)); }

  platform::Pc& pc_;
  image::ProgramSegment segment_;
  InputField field_;
  uint8_t length_;
  platform::CursorPosition start_;
  uint8_t position_ = 0;
};

uint8_t Editor::Run() {
  start_ = pc_.ReadCursor();
  PaintField();
  position_ = 0;
  for (;;) {
    const platform::Key key = pc_.ReadKey();
    if (key.character == kEsc) {
      field_.Clear();
      return kEsc;
    }
    if (key.character == kEnter) {
      return kEnter;
    }
    switch (key.scan) {
      case kDelScan:
        DeleteAtPosition();
        continue;
      case kLeftScan:
        Left();
        continue;
      case kRightScan:
        Right();
        continue;
      case kInsScan:
        segment_.SetInsertMode(static_cast<uint8_t>(1 - segment_.InsertMode()));
        continue;
      case kHomeScan:
      case kEndScan:
        // The entry is erased where the cursor stands: p does not move, and the blanks are
        // painted from the cursor on. Slots left of p stay empty, so whatever is typed next
        // reads as an empty entry until slot 0 is filled again.
        field_.Clear();
        PaintField();
        continue;
      default:
        break;
    }
    if (key.character == kBackspace) {
      if (position_ > 0) {
        --position_;
        PlaceCursor();
        DeleteAtPosition();
      }
      continue;
    }
    Type(key.character);
  }
}

void Editor::Type(uint8_t character) {
  if (position_ == length_ || character < kFirstAccepted || character > kLastAccepted) {
    return;
  }
  if (segment_.InsertMode() != 0) {
    MakeRoomAtPosition();
  }
  field_.SetSlot(position_, character);
  pc_.WriteCharAndAttribute(character, image::kTypedAttribute, 1);
  ++position_;
  PlaceCursor();
}

void Editor::Left() {
  if (position_ == 0) {
    return;
  }
  // Spaces that Right appended past the end of the entry are taken back one by one; inside the
  // entry the cursor only moves.
  const bool at_end = position_ == length_ || field_.Slot(position_) == 0;
  if (at_end && field_.Slot(static_cast<uint8_t>(position_ - 1)) == kBlank) {
    field_.SetSlot(static_cast<uint8_t>(position_ - 1), 0);
  }
  --position_;
  PlaceCursor();
}

void Editor::Right() {
  if (position_ == length_) {
    return;
  }
  // Moving past the end of the entry lengthens it by a space, so the entry never has a gap.
  if (field_.Slot(position_) == 0) {
    field_.SetSlot(position_, kBlank);
  }
  ++position_;
  PlaceCursor();
}

void Editor::DeleteAtPosition() {
  if (position_ < length_) {
    for (uint8_t k = position_; k + 1 < length_; ++k) {
      field_.SetSlot(k, field_.Slot(static_cast<uint8_t>(k + 1)));
    }
    field_.SetSlot(static_cast<uint8_t>(length_ - 1), 0);
  }
  Repaint();
}

void Editor::MakeRoomAtPosition() {
  for (uint8_t k = static_cast<uint8_t>(length_ - 1); k > position_; --k) {
    field_.SetSlot(k, field_.Slot(static_cast<uint8_t>(k - 1)));
  }
  Repaint();
}

void Editor::Repaint() {
  pc_.SetCursor(start_.row, start_.column);
  PaintField();
  PlaceCursor();
}

void Editor::PaintField() {
  const platform::CursorPosition from = pc_.ReadCursor();
  pc_.WriteCharAndAttribute(kBlank, image::kTypedAttribute, length_);
  for (uint8_t k = 0; k < length_ && field_.Slot(k) != 0; ++k) {
    pc_.SetCursor(from.row, static_cast<uint8_t>(from.column + k));
    pc_.WriteCharAndAttribute(field_.Slot(k), image::kBarAttribute, 1);
  }
  pc_.SetCursor(from.row, from.column);
}

}  // namespace

uint8_t FieldEditor(platform::Pc& pc, image::ProgramSegment segment, uint16_t field) {
  return Editor(pc, segment, field).Run();
}

}  // namespace docshow::input
