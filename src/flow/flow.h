// Where control goes next.
//
// Commands never return to their caller: each ends by naming the step the viewer continues at,
// and the viewer's run loop takes that step. The four re-entry points of the display cycle are
// steps, and so are the places an embedded command hands control to when it abandons the drawing
// in progress. Because every handler returns its next step to the run loop instead of calling
// it, any number of restarts in a row costs no stack.
#pragma once

#include <cstdint>
#include <optional>

namespace docshow::flow {

enum class Step : uint8_t {
  // The re-entry points of the display cycle.
  kHomeRestart,   // ApplyLeadingColour, then the full redraw
  kFullRedraw,    // ClearTextArea, DrawTextArea, UpdateStatusLine, MainLoop
  kStatusUpdate,  // UpdateStatusLine, MainLoop
  kMainLoop,      // serve requests, else read and run one command

  // Steps an embedded command hands control to.
  kGoToTop,             // LeftOffset and TopLine to 0, then the home restart
  kLineUpThenRedraw,    // "~/U": LineUp, then the full redraw
  kLineDownThenRedraw,  // "~/D": LineDown, then the full redraw
  kRunCommandThenTop,   // "~/X": RunCommand at `position`, then GoToTop
  kExitViewer,          // "~/W" answered with Esc
};

struct Next {
  Step step = Step::kMainLoop;
  // For kRunCommandThenTop: the text position just after the command letter.
  uint16_t position = 0;
  friend bool operator==(const Next&, const Next&) = default;
};

// What a drawing, or an embedded command met while drawing, hands back: nothing when it ran to
// its end, or the step that takes control instead when it was abandoned.
using Takeover = std::optional<Next>;

}  // namespace docshow::flow
