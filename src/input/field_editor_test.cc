/*
 * Drives FieldEditor with scripted keys on an emulated PC and checks the key it returns, the slots
 * it leaves in the segment and the cells it paints. Edit queues the keys in the host, places the
 * cursor on row 24 and calls the editor, which draws the keys one by one until Esc or Enter ends
 * the call. Within a test all calls share one machine, so field contents, insert mode and screen
 * carry over from one call to the next, and a test must set whatever it needs to start from.
 */
#include "input/field_editor.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "image/layout.h"
#include "input/input_field.h"
#include "platform/machine.h"

namespace docshow::input {
namespace {

using platform::Key;

// Types the test's keys one at a time as the editor asks for them.
class KeyQueueHost : public platform::Host {
 public:
  std::deque<Key> keys;
  // Each wait hands over one key, in order. The editor loops until Esc or Enter, so a key list
  // without either ends in this exception and not in an endless wait.
  void OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait) override {
    if (keys.empty()) {
      throw std::runtime_error("the editor wants a key after the last one");
    }
    machine.keyboard().Type(keys.front());
    keys.pop_front();
  }
  uint32_t ReadTickCount(platform::Machine&) override { return 0; }
  bool AskWhetherToRun(platform::Machine&, std::string_view) override { return false; }
  void OnCommandRefused(platform::Machine&, std::string_view,
                        std::optional<std::string_view>) override {}
  void RunShellCommand(platform::Machine&, std::string_view) override {}
};

class NoFiles : public platform::FileSystem {
 public:
  std::optional<int> Create(std::string_view) override { return std::nullopt; }
  std::optional<int> Open(std::string_view, uint8_t) override { return std::nullopt; }
  std::optional<uint16_t> Write(int, std::span<const uint8_t>) override { return std::nullopt; }
  bool Close(int) override { return false; }
};

// The keys the cases use, as the BIOS reports them.
constexpr Key kEscKey{0x1B, 0x01};
constexpr Key kEnterKey{0x0D, 0x1C};
constexpr Key kBackspaceKey{0x08, 0x0E};
constexpr Key kTabKey{0x09, 0x0F};
constexpr Key kLeftKey{0x00, 0x4B};
constexpr Key kRightKey{0x00, 0x4D};
constexpr Key kHomeKey{0x00, 0x47};
constexpr Key kEndKey{0x00, 0x4F};
constexpr Key kInsKey{0x00, 0x52};
constexpr Key kDelKey{0x00, 0x53};
// The editor has no case for this scan code or for that of F1, so both keys go on to be typed, and
// their character, 0, is refused as below 1Ch.
constexpr Key kUpKey{0x00, 0x48};
constexpr Key kF1Key{0x00, 0x3B};
constexpr Key kCtrlA{0x01, 0x1E};
// These three pair the character of Esc, Enter or Backspace with another key's scan code, which
// shows that the editor tells those keys by their character.
constexpr Key kCtrlBracket{0x1B, 0x1A};  // acts as Esc
constexpr Key kCtrlM{0x0D, 0x32};        // acts as Enter
constexpr Key kCtrlH{0x08, 0x23};        // acts as Backspace
// The keypad with NumLock on: the digit or point, with the scan code of the key it shares.
constexpr Key kKeypad7{'7', 0x47};
constexpr Key kKeypad4{'4', 0x4B};
constexpr Key kKeypad0{'0', 0x52};
constexpr Key kKeypadDot{'.', 0x53};
constexpr Key kKeypad8{'8', 0x48};

// A character key; the scan code is one no editing key has.
Key Char(char c) { return {static_cast<uint8_t>(c), 0x10}; }
std::vector<Key> Chars(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) {
    keys.push_back(Char(c));
  }
  return keys;
}
std::vector<Key> Repeat(Key key, int times) { return std::vector<Key>(times, key); }
// Each part is a vector, so a lone key is passed as {kEnterKey}.
std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const std::vector<Key>& part : parts) {
    keys.insert(keys.end(), part.begin(), part.end());
  }
  return keys;
}

// The Pc and segment_ are both built on this value, so the editor and the test see the same
// fields. As a real-mode segment it stands for linear address 10000h.
constexpr uint16_t kProgramSegment = 0x1000;

// A PC with the three fields where the image keeps them, and the BIOS cursor on row 24.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest()
      : machine_(host_, files_),
        pc_(machine_, kProgramSegment),
        segment_(machine_.memory().Segment(kProgramSegment)) {
    // The first byte of a field is its capacity, which the editor reads when it starts. Were it 0,
    // slot 0 would already count as the end and every typed character would be refused.
    segment_.SetByte(image::kSearchField, image::kSearchFieldLength);
    segment_.SetByte(image::kLineNumberField, image::kLineNumberFieldLength);
    segment_.SetByte(image::kFileNameField, image::kFileNameLength);
  }

  void SetEntry(uint16_t field, std::string_view entry) {
    InputField f(segment_, field);
    // Without this a shorter entry would keep the tail of the one before: abc over HELLO would
    // read abcLO.
    f.Clear();
    for (size_t k = 0; k < entry.size(); ++k) {
      f.SetSlot(static_cast<uint8_t>(k), static_cast<uint8_t>(entry[k]));
    }
  }
  // The entry as a consumer reads it: slot 0 up to the first empty slot.
  std::string Entry(uint16_t field) const {
    return Slots(field, InputField(segment_, field).EntryLength());
  }
  // The first `count` slots, empty ones as zero bytes.
  std::string Slots(uint16_t field, uint8_t count) const {
    const InputField f(segment_, field);
    std::string slots;
    for (uint8_t k = 0; k < count; ++k) {
      slots.push_back(static_cast<char>(f.Slot(k)));
    }
    return slots;
  }
  uint8_t Edit(uint16_t field, uint8_t column, const std::vector<Key>& keys) {
    host_.keys.assign(keys.begin(), keys.end());
    // The editor takes the cursor's cell as slot 0, so the cursor must stand here before the call.
    // The column has to leave room for the whole field: 63 search slots from column 15 end at
    // column 77.
    pc_.SetCursor(24, column);
    const uint8_t result = FieldEditor(pc_, segment_, field);
    EXPECT_TRUE(host_.keys.empty()) << "keys left after the editor returned";
    return result;
  }
  platform::Cell CellAt(int row, int column) const { return machine_.screen().at(row, column); }

  // The host and the files are declared before machine_, which is built with references to both;
  // members are initialised in the order of their declaration.
  KeyQueueHost host_;
  NoFiles files_;
  platform::Machine machine_;
  platform::Pc pc_;
  image::ProgramSegment segment_;
};

TEST_F(EditorTest, EditsTheEntryKeyByKey) {
  struct Case {
    std::string_view name;
    uint16_t field;
    std::string_view before;
    // Set anew for every case, since an Ins key in one case would otherwise carry over into the
    // next.
    uint8_t insert_mode;
    std::vector<Key> keys;
    uint8_t result;
    std::string_view after;  // the entry as consumers read it
  };
  const uint16_t search = image::kSearchField;
  const uint16_t number = image::kLineNumberField;
  // To trace the case in which Left takes spaces back: from slot 0 of "ab" two Rights only move,
  // and the next two fill slots 2 and 3 with spaces and stop at position 4. The first two Lefts
  // stand at the end of the entry with a space before them and clear slots 3 and 2; the third
  // finds the b in slot 1 and only moves. In "a b" Left starts on the b, which is not the end, so
  // the space stays.
  const Case cases[] = {
      {"overwrite a longer entry", search, "HELLO", 0, Join({Chars("ab"), {kEnterKey}}), kEnter,
       "abLLO"},
      {"Enter keeps the entry", search, "HELLO", 0, {kEnterKey}, kEnter, "HELLO"},
      {"Esc empties the field", search, "HELLO", 0, Join({Chars("xy"), {kEscKey}}), kEsc, ""},
      {"Ctrl-[ is Esc", search, "HELLO", 0, {kCtrlBracket}, kEsc, ""},
      {"Ctrl-M is Enter", search, "HELLO", 0, {kCtrlM}, kEnter, "HELLO"},
      {"a full field ignores further characters", number, "", 0,
       Join({Chars("123456"), {kEnterKey}}), kEnter, "1234"},
      {"Right appends spaces up to the last slot", number, "", 0,
       Join({Repeat(kRightKey, 6), {kEnterKey}}), kEnter, "    "},
      {"Right past the entry", search, "ab", 0, Join({Repeat(kRightKey, 4), {kEnterKey}}), kEnter,
       "ab  "},
      {"Left takes the appended spaces back", search, "ab", 0,
       Join({Repeat(kRightKey, 4), Repeat(kLeftKey, 3), {kEnterKey}}), kEnter, "ab"},
      {"Left inside the entry keeps a space", search, "a b", 0,
       Join({Repeat(kRightKey, 2), {kLeftKey}, {kEnterKey}}), kEnter, "a b"},
      {"Left then overwrite", search, "abc", 0,
       Join({Repeat(kRightKey, 2), {kLeftKey}, Chars("X"), {kEnterKey}}), kEnter, "aXc"},
      {"insert into a full field drops the last character", number, "1234", 1,
       Join({Chars("9"), {kEnterKey}}), kEnter, "9123"},
      {"insert in the middle", search, "abc", 1, Join({{kRightKey}, Chars("XY"), {kEnterKey}}),
       kEnter, "aXYbc"},
      {"insert at the last slot", number, "123", 1,
       Join({Repeat(kRightKey, 3), Chars("4"), {kEnterKey}}), kEnter, "1234"},
      {"Ins switches to insert mode", search, "abc", 0, Join({{kInsKey}, Chars("X"), {kEnterKey}}),
       kEnter, "Xabc"},
      {"Ins twice is overwrite again", search, "abc", 0,
       Join({{kInsKey, kInsKey}, Chars("X"), {kEnterKey}}), kEnter, "Xbc"},
      {"refused characters", search, "", 0,
       Join({Chars("x"),
             {kTabKey, kCtrlA, Char('\x80'), Char('\xE9'), kUpKey, kF1Key},
             Chars("y"),
             {kEnterKey}}),
       kEnter, "xy"},
      {"0x1C..0x1F and 0x7F are accepted", search, "", 0,
       Join({Chars("\x1C\x1F\x7F"), {kEnterKey}}), kEnter, "\x1C\x1F\x7F"},
      {"Del at the cursor", search, "abc", 0, Join({{kRightKey, kDelKey}, {kEnterKey}}), kEnter,
       "ac"},
      {"Del at the end changes nothing", number, "1234", 0,
       Join({Repeat(kRightKey, 4), {kDelKey}, {kEnterKey}}), kEnter, "1234"},
      {"Backspace at slot 0 does nothing",
       search,
       "abc",
       0,
       {kBackspaceKey, kEnterKey},
       kEnter,
       "abc"},
      {"Backspace deletes left of the cursor", search, "abc", 0,
       Join({Repeat(kRightKey, 2), {kBackspaceKey}, {kEnterKey}}), kEnter, "ac"},
      {"Ctrl-H is Backspace", search, "abc", 0, {kRightKey, kCtrlH, kEnterKey}, kEnter, "bc"},
      {"Home erases the entry", search, "abc", 0, Join({{kHomeKey}, Chars("z"), {kEnterKey}}),
       kEnter, "z"},
      {"End erases the entry", search, "abc", 0, {kEndKey, kEnterKey}, kEnter, ""},
      {"keypad 7 erases instead of typing", search, "abc", 0, {kKeypad7, kEnterKey}, kEnter, ""},
      {"keypad 4 moves left", search, "abc", 0,
       Join({{kRightKey, kKeypad4}, Chars("X"), {kEnterKey}}), kEnter, "Xbc"},
      {"keypad 0 toggles insert mode", search, "abc", 0,
       Join({{kKeypad0}, Chars("X"), {kEnterKey}}), kEnter, "Xabc"},
      {"the keypad point deletes", search, "abc", 0, {kKeypadDot, kEnterKey}, kEnter, "bc"},
      {"keypad 8 types its digit", search, "", 0, {kKeypad8, kEnterKey}, kEnter, "8"},
  };
  for (const Case& c : cases) {
    SetEntry(c.field, c.before);
    segment_.SetInsertMode(c.insert_mode);
    EXPECT_EQ(Edit(c.field, 15, c.keys), c.result) << c.name;
    EXPECT_EQ(Entry(c.field), c.after) << c.name;
    // No key writes outside the slots.
    const InputField field(segment_, c.field);
    // Slot number MaxLength() is one past the last, slot 4 for the line number. A push that ran
    // one slot too far would leave a character there.
    EXPECT_EQ(segment_.Byte(field.SlotOffset(field.MaxLength())), 0) << c.name;
  }
}

TEST_F(EditorTest, EscLeavesEverySlotEmpty) {
  SetEntry(image::kFileNameField, std::string(64, 'n'));
  // Three Rights put the cursor on slot 3, so the clearing must also reach the slots before it.
  EXPECT_EQ(Edit(image::kFileNameField, 9, Join({Repeat(kRightKey, 3), {kEscKey}})), kEsc);
  // Entry would read as empty with slot 0 alone cleared, so all 64 slots are compared.
  EXPECT_EQ(Slots(image::kFileNameField, 64), std::string(64, '\0'));
}

TEST_F(EditorTest, HomeAfterMovingLeavesTheSlotsBeforeTheCursorEmpty) {
  SetEntry(image::kSearchField, "abc");
  // End takes the same path as Home in the editor. Two Rights bring the cursor to slot 2, and
  // erasing the entry leaves it there.
  Edit(image::kSearchField, 15, Join({Repeat(kRightKey, 2), {kEndKey}, Chars("x"), {kEnterKey}}));
  // The x lands in slot 2: the entry, read from slot 0, is empty.
  EXPECT_EQ(Slots(image::kSearchField, 4), std::string("\0\0x\0", 4));
  EXPECT_EQ(Entry(image::kSearchField), "");
}

TEST_F(EditorTest, InsertModeIsSharedByAllFieldsAcrossCalls) {
  segment_.SetInsertMode(0);
  SetEntry(image::kSearchField, "abc");
  Edit(image::kSearchField, 15, {kInsKey, kEnterKey});
  SetEntry(image::kLineNumberField, "12");
  Edit(image::kLineNumberField, 19, Join({Chars("9"), {kEnterKey}}));
  // Insert mode pushes 12 up to give 912; had the second call started in overwrite mode, the 9
  // would have replaced the 1 and left 92.
  EXPECT_EQ(Entry(image::kLineNumberField), "912");
  EXPECT_EQ(segment_.InsertMode(), 1);
}

// The calls build on each other, each opening on the entry that the one before left: HELLO, then
// abLLO, then aLLO, then zaLLO. Their order therefore matters.
TEST_F(EditorTest, PaintsTheEntryInBarColoursAndTypedCharactersInTypingColours) {
  SetEntry(image::kSearchField, "HELLO");
  segment_.SetInsertMode(0);
  // Opening and Enter: the entry in 70h, the rest of the 63 cells blank in 71h.
  Edit(image::kSearchField, 15, {kEnterKey});
  for (int column = 15; column < 15 + 63; ++column) {
    const platform::Cell cell = CellAt(24, column);
    const bool entry = column < 20;
    EXPECT_EQ(cell.character, entry ? "HELLO"[column - 15] : ' ') << "column " << column;
    EXPECT_EQ(cell.attribute, entry ? image::kBarAttribute : image::kTypedAttribute)
        << "column " << column;
  }
  EXPECT_EQ(machine_.screen().cursor_column, 15);

  // A typed character shows in 71h and the cursor moves on; the rest is not repainted.
  Edit(image::kSearchField, 15, Join({Chars("ab"), {kEnterKey}}));
  EXPECT_EQ(CellAt(24, 15), (platform::Cell{'a', image::kTypedAttribute}));
  EXPECT_EQ(CellAt(24, 16), (platform::Cell{'b', image::kTypedAttribute}));
  // This call opened by painting all of HELLO in 70h, and only the two typed cells changed after
  // that.
  EXPECT_EQ(CellAt(24, 17), (platform::Cell{'L', image::kBarAttribute}));
  EXPECT_EQ(machine_.screen().cursor_column, 17);

  // Del repaints the whole field: every character in 70h, then the cursor back on p.
  Edit(image::kSearchField, 15, {kRightKey, kDelKey, kEnterKey});
  EXPECT_EQ(CellAt(24, 15), (platform::Cell{'a', image::kBarAttribute}));
  EXPECT_EQ(CellAt(24, 16), (platform::Cell{'L', image::kBarAttribute}));
  EXPECT_EQ(CellAt(24, 18), (platform::Cell{'O', image::kBarAttribute}));
  EXPECT_EQ(CellAt(24, 19), (platform::Cell{' ', image::kTypedAttribute}));
  EXPECT_EQ(machine_.screen().cursor_column, 16);

  // Inserting repaints and then writes the new character alone in 71h.
  segment_.SetInsertMode(1);
  Edit(image::kSearchField, 15, {Char('z'), kEnterKey});
  EXPECT_EQ(CellAt(24, 15), (platform::Cell{'z', image::kTypedAttribute}));
  // Making room pushes aLLO up by one slot and repaints the field in 70h before the z is written
  // over slot 0.
  EXPECT_EQ(CellAt(24, 16), (platform::Cell{'a', image::kBarAttribute}));
  EXPECT_EQ(CellAt(24, 19), (platform::Cell{'O', image::kBarAttribute}));
}

TEST_F(EditorTest, HomeWithTheCursorInsideBlanksFromTheCursorOn) {
  SetEntry(image::kLineNumberField, "1234");
  Edit(image::kLineNumberField, 19, {kRightKey, kRightKey, kHomeKey, kEnterKey});
  // The cells left of the cursor keep the erased characters; the blanks start at the cursor.
  EXPECT_EQ(CellAt(24, 19), (platform::Cell{'1', image::kBarAttribute}));
  EXPECT_EQ(CellAt(24, 20), (platform::Cell{'2', image::kBarAttribute}));
  EXPECT_EQ(CellAt(24, 21), (platform::Cell{' ', image::kTypedAttribute}));
  // Two Rights put the cursor on column 21, and Home paints as many blanks from there as the field
  // has slots. Four blanks cover columns 21 to 24, two cells beyond the field's last one at column
  // 22.
  EXPECT_EQ(CellAt(24, 24), (platform::Cell{' ', image::kTypedAttribute}));
  EXPECT_EQ(machine_.screen().cursor_column, 21);
}

}  // namespace
}  // namespace docshow::input
