#include "hosts/web/browser_keys.h"

#include <gtest/gtest.h>

#include "image/layout.h"

namespace docshow::hosts {
namespace {

struct Case {
  const char* key;   // KeyboardEvent.key
  const char* code;  // KeyboardEvent.code
  uint8_t modifiers;
  int expected;  // character | scan << 8, or -1 for no key
};

TEST(BrowserKeysTest, GivesTheCodesThePcKeyboardGives) {
  const Case cases[] = {
      // The cursor and editing keys, as the terminal front-end types them.
      {"ArrowUp", "ArrowUp", 0, 0x4800},
      {"ArrowDown", "ArrowDown", 0, 0x5000},
      {"ArrowLeft", "ArrowLeft", 0, 0x4B00},
      {"ArrowRight", "ArrowRight", 0, 0x4D00},
      {"PageUp", "PageUp", 0, 0x4900},
      {"PageDown", "PageDown", 0, 0x5100},
      {"Home", "Home", 0, 0x4700},
      {"End", "End", 0, 0x4F00},
      {"Insert", "Insert", 0, 0x5200},
      {"Delete", "Delete", 0, 0x5300},
      {"Escape", "Escape", 0, 0x011B},
      {"Enter", "Enter", 0, 0x1C0D},
      {"Enter", "NumpadEnter", 0, 0x1C0D},
      {"Backspace", "Backspace", 0, 0x0E08},
      {"Tab", "Tab", 0, 0x0F09},
      {"Tab", "Tab", kBrowserShift, 0x0F00},
      {"F1", "F1", 0, 0x3B00},
      {"F10", "F10", 0, 0x4400},
      {"F1", "F1", kBrowserAlt, 0x6800},
      {"ArrowRight", "ArrowRight", kBrowserCtrl, 0x7400},
      // Characters: the browser has applied Shift already.
      {"a", "KeyA", 0, 0x1E61},
      {"A", "KeyA", kBrowserShift, 0x1E41},
      {" ", "Space", 0, 0x3920},
      {"!", "Digit1", kBrowserShift, 0x0221},
      {"s", "KeyS", kBrowserCtrl, 0x1F13},
      {"S", "KeyS", kBrowserCtrl | kBrowserShift, 0x1F13},
      {"s", "KeyS", kBrowserAlt, 0x1F00},
      {"1", "Digit1", kBrowserAlt, 0x7800},
      // The keypad with NumLock on, and off.
      {"7", "Numpad7", 0, 0x4737},
      {".", "NumpadDecimal", 0, 0x532E},
      {"Home", "Numpad7", 0, 0x4700},
      // AltGr (Ctrl and Alt) typing a character types the character.
      {"@", "KeyQ", kBrowserCtrl | kBrowserAlt, 0x0340},
      // Characters of the PC's set beyond ASCII come from no key.
      {"\xC3\xA9", "Digit2", 0, 0x0082},              // é
      {"\xC2\xA3", "Digit3", kBrowserShift, 0x009C},  // £
      // What the PC has no key for.
      {"Shift", "ShiftLeft", kBrowserShift, -1},
      {"Dead", "BracketLeft", 0, -1},
      {"CapsLock", "CapsLock", 0, -1},
      {"1", "Digit1", kBrowserCtrl, -1},
      {"\xE2\x82\xAC", "KeyE", kBrowserCtrl | kBrowserAlt, -1},  // €: not in the PC's set
      {"", "", 0, -1},
  };
  for (const Case& c : cases) {
    const std::optional<platform::Key> key = KeyForBrowserEvent(c.key, c.code, c.modifiers);
    const int got = key ? key->character | key->scan << 8 : -1;
    EXPECT_EQ(got, c.expected) << c.key << " " << c.code << " modifiers " << int{c.modifiers};
  }
}

// Which keys the page keeps from the browser, in each of the viewer's waits.
TEST(BrowserKeysTest, KeepsOnlyTheKeysTheViewerTakes) {
  using enum WaitKind;
  struct KeyCase {
    const char* key;
    const char* code;
    uint8_t modifiers;
    WaitKind wait;
    bool kept;
  } const cases[] = {
      // Commands, by their scan codes and F1-F10; S switches the output path.
      {"PageDown", "PageDown", 0, kCommand, true},
      {"ArrowUp", "ArrowUp", 0, kCommand, true},
      {"Escape", "Escape", 0, kCommand, true},
      {"f", "KeyF", 0, kCommand, true},
      {"F", "KeyF", kBrowserShift, kCommand, true},
      {"F1", "F1", 0, kCommand, true},
      {"F10", "F10", 0, kCommand, true},
      {"s", "KeyS", 0, kCommand, true},
      {"s", "KeyS", kBrowserCtrl, kCommand, true},
      {"s", "KeyS", kBrowserAlt, kAutoScroll, true},
      // What no command reads, and the browser's own keys.
      {"x", "KeyX", 0, kCommand, false},
      {" ", "Space", 0, kCommand, false},
      {"Tab", "Tab", 0, kCommand, false},
      {"Tab", "Tab", kBrowserShift, kCommand, false},
      {"F11", "F11", 0, kCommand, false},
      {"F12", "F12", 0, kCommand, false},
      {"F12", "F12", 0, kAnyKey, false},
      {"I", "KeyI", kBrowserCtrl | kBrowserShift, kCommand, false},
      {"r", "KeyR", kBrowserCtrl, kCommand, false},
      {"l", "KeyL", kBrowserCtrl, kCommand, false},
      {"f", "KeyF", kBrowserCtrl, kCommand, false},
      {"d", "KeyD", kBrowserAlt, kCommand, false},
      {"ArrowLeft", "ArrowLeft", kBrowserAlt, kCommand, false},
      {"p", "KeyP", kBrowserCtrl, kCommand, false},
      {"PageDown", "PageDown", kBrowserCtrl, kCommand, false},
      {"-", "Minus", kBrowserCtrl, kCommand, false},
      {"s", "KeyS", kBrowserCtrl, kPrompt, false},
      // A prompt takes characters and the editing keys, Tab included (the focus stays).
      {"a", "KeyA", 0, kPrompt, true},
      {" ", "Space", 0, kPrompt, true},
      {"@", "KeyQ", kBrowserCtrl | kBrowserAlt, kPrompt, true},  // AltGr
      {"Backspace", "Backspace", 0, kPrompt, true},
      {"Delete", "Delete", 0, kPrompt, true},
      {"Insert", "Insert", 0, kPrompt, true},
      {"Home", "Home", 0, kPrompt, true},
      {"Enter", "Enter", 0, kPrompt, true},
      {"Escape", "Escape", 0, kPrompt, true},
      {"Tab", "Tab", 0, kPrompt, true},
      {"PageDown", "PageDown", 0, kPrompt, false},
      {"F1", "F1", 0, kPrompt, false},
      // Any key ends automatic scrolling or "Press any key", but Tab and shortcuts.
      {"x", "KeyX", 0, kAutoScroll, true},
      {"Insert", "Insert", 0, kAutoScroll, true},
      {" ", "Space", 0, kAnyKey, true},
      {"Tab", "Tab", 0, kAnyKey, false},
      {"r", "KeyR", kBrowserCtrl, kAnyKey, false},
  };
  for (const KeyCase& c : cases) {
    const std::optional<platform::Key> key = KeyForBrowserEvent(c.key, c.code, c.modifiers);
    ASSERT_TRUE(key) << c.key;
    EXPECT_EQ(ViewerTakesKey(c.key, c.modifiers, *key, c.wait, image::kCommandScanCodes), c.kept)
        << c.key << " " << c.code << " modifiers " << int{c.modifiers} << " wait "
        << static_cast<int>(c.wait);
  }
}

}  // namespace
}  // namespace docshow::hosts
