/*
 * Moves the view by changing TopLine and LeftOffset, then returns the step the viewer goes on
 * with. Sideways, page and End moves store new values and ask for a full redraw. Single-line moves
 * scroll the text area and draw just the line brought in.
 */
#include "navigate/movement.h"

namespace docshow::navigate {
namespace {

using flow::Next;
using flow::Step;

int16_t Add(int16_t a, int16_t b) { return static_cast<int16_t>(a + b); }

}  // namespace

Next Movement::Left() {
  int16_t offset = Add(segment_.LeftOffset(), -kSideStep);
  // The offset is signed, so a step left from 7 gives -13 and lands on 0.
  if (offset < 0) {
    offset = 0;
  }
  segment_.SetLeftOffset(offset);
  return {Step::kFullRedraw};
}

Next Movement::Right() {
  int16_t offset = Add(segment_.LeftOffset(), kSideStep);
  // An offset above the limit, which only a label jump leaves, comes back to the limit.
  if (offset >= kLeftOffsetLimit) {
    offset = kLeftOffsetLimit;
  }
  segment_.SetLeftOffset(offset);
  return {Step::kFullRedraw};
}

Next Movement::Home() { return GoToTop(); }

Next Movement::End() {
  segment_.SetLeftOffset(0);
  segment_.SetTopLine(LastPageTop());
  // With 10 lines LastPageTop is 11 - 24 = -13, which this turns into 0.
  ClampTopLine();
  return {Step::kFullRedraw};
}

Next Movement::PageUp() {
  if (segment_.TopLine() == 0) {
    return {Step::kMainLoop};
  }
  segment_.SetTopLine(Add(segment_.TopLine(), -kPageStep));
  ClampTopLine();
  return {Step::kFullRedraw};
}

Next Movement::PageDown() {
  // In 100 lines, 69 gives 92, clamped to 77; from 95 the clamp moves the view back to 77.
  segment_.SetTopLine(Add(segment_.TopLine(), kPageStep));
  ClampTopLine();
  return {Step::kFullRedraw};
}

Next Movement::Down() {
  // A takeover from the drawn line replaces the status update, which still follows when no line
  // was left to bring in.
  if (flow::Takeover takeover = LineDown()) {
    return *takeover;
  }
  return {Step::kStatusUpdate};
}

Next Movement::Up() {
  if (segment_.TopLine() == 0) {
    return {Step::kMainLoop};
  }
  if (flow::Takeover takeover = LineUp()) {
    return *takeover;
  }
  return {Step::kStatusUpdate};
}

Next Movement::GoToTop() {
  segment_.SetLeftOffset(0);
  segment_.SetTopLine(0);
  return {Step::kHomeRestart};
}

bool Movement::CanLineUp() const { return segment_.TopLine() > 0; }

bool Movement::CanLineDown() const {
  return !(ShorterThanAPage() || segment_.TopLine() >= LastPageTop());
}

flow::Takeover Movement::LineUp() {
  if (!CanLineUp()) {
    return std::nullopt;
  }
  segment_.SetTopLine(Add(segment_.TopLine(), -1));
  screen_.ScrollTextAreaDown();
  return screen_.DrawDocumentLine(static_cast<uint16_t>(segment_.TopLine()), screen::kFirstTextRow);
}

flow::Takeover Movement::LineDown() {
  if (!CanLineDown()) {
    return std::nullopt;
  }
  segment_.SetTopLine(Add(segment_.TopLine(), 1));
  screen_.ScrollTextAreaUp();
  // The line that now belongs on the bottom row; at most L - 2, a document line.
  const int16_t bottom_line = Add(segment_.TopLine(), screen::kTextRows - 1);
  return screen_.DrawDocumentLine(static_cast<uint16_t>(bottom_line), screen::kLastTextRow);
}

void Movement::ClampTopLine() {
  if (segment_.TopLine() < 0) {
    segment_.SetTopLine(0);
    return;
  }
  // Tested before the last-page comparison: with LastPageTop at -13, TopLine 0 would count as too
  // large and become -13.
  if (ShorterThanAPage()) {
    segment_.SetTopLine(0);
    return;
  }
  if (segment_.TopLine() > LastPageTop()) {
    segment_.SetTopLine(LastPageTop());
  }
}

}  // namespace docshow::navigate
