// What the viewer waits for, as its screen and segment show it: a command key, a key that ends
// automatic scrolling, an entry in one of its prompts, or any key at all. The page uses it to
// keep only the keys the viewer takes and to offer a text field (and the phone's keyboard) for
// a prompt.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/text_screen.h"

namespace docshow::hosts {

enum class WaitKind { kCommand, kAutoScroll, kPrompt, kAnyKey };

struct ViewerWait {
  WaitKind kind = WaitKind::kCommand;
  // For a prompt: its text as shown (its lines joined by a space, blanks around them dropped),
  // the entry the field opens on, and the field's length. For any key: the message shown.
  std::string label;
  std::string entry;
  int max_length = 0;
  friend bool operator==(const ViewerWait&, const ViewerWait&) = default;
};

// The wait of a viewer that shows `screen` with the program segment `segment`, at a moment
// when it reads the keyboard. A prompt is open when its text stands where the viewer writes it
// and the cursor is on the text's last row, past it; "Press any key" when the command runner's
// message ends just left of the cursor.
ViewerWait ViewerWaitOf(const platform::Screen& screen, std::span<const uint8_t> segment);

}  // namespace docshow::hosts
