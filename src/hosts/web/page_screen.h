// What the page shows of the emulated PC: the screen's pixels, its rows as text, the title, what
// the viewer waits for and where the reader is in the document. Handed to the page only when
// something of it changed, so that a viewer that waits out tick after tick (automatic
// scrolling) costs the page no repaint.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"

namespace docshow::hosts {

class PageScreen {
 public:
  // Shows the screen as it stands, if it differs from what was shown last.
  void Show(const platform::Machine& machine);

 private:
  std::optional<platform::Screen> shown_screen_;
  std::string shown_state_;
};

}  // namespace docshow::hosts
