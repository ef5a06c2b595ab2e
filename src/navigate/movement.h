// Moving the view: sideways, to the top and the end, by pages and by single lines.
//
// The commands return the step the viewer continues at; LineUp and LineDown return to their
// caller, or hand back the takeover of an embedded command read in the line they drew.
#pragma once

#include <cstdint>

#include "flow/flow.h"
#include "image/segment.h"
#include "screen/screen.h"

namespace docshow::navigate {

inline constexpr int16_t kPageStep = screen::kTextRows;
inline constexpr int16_t kSideStep = 20;
inline constexpr int16_t kLeftOffsetLimit = 1020;

class Movement {
 public:
  Movement(image::ProgramSegment segment, screen::Screen& screen)
      : segment_(segment), screen_(screen) {}

  // The commands of the arrow keys, Home, End, PgUp and PgDn.
  flow::Next Left();
  flow::Next Right();
  flow::Next Home();
  flow::Next End();
  flow::Next PageUp();
  flow::Next PageDown();
  flow::Next Down();
  flow::Next Up();

  // LeftOffset and TopLine to 0, then the home restart.
  flow::Next GoToTop();
  // One line up (nothing at TopLine 0 or below) or down (nothing once the last line stands on row
  // 23 or above), with one scroll and one drawn line. Neither touches the status line.
  flow::Takeover LineUp();
  flow::Takeover LineDown();
  // Whether LineUp / LineDown would move the view.
  bool CanLineUp() const;
  bool CanLineDown() const;
  // Brings TopLine into 0 .. max(0, L - 24).
  void ClampTopLine();

 private:
  // L, the LineTableCount, as the signed number the comparisons use.
  int16_t Entries() const { return static_cast<int16_t>(segment_.LineTableCount()); }
  // Whether the document (L - 1 lines) has fewer lines than the text area has rows, so that the
  // last-page top below is negative.
  bool ShorterThanAPage() const { return Entries() <= screen::kTextRows; }
  // The TopLine at which the last document line, L - 2, stands on row 23: L - 24.
  int16_t LastPageTop() const { return static_cast<int16_t>(Entries() - (screen::kTextRows + 1)); }

  image::ProgramSegment segment_;
  screen::Screen& screen_;
};

}  // namespace docshow::navigate
