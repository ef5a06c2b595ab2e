// The embedded commands: "~/" followed by a command letter (and for some a braced argument), run
// whenever the drawing of a line reaches them.
//
// Commands that take control (U, D, T, X, the search) abandon the drawing in progress and name
// the step that follows; the others let the line go on. A takeover lets the line go on instead
// in these cases, and in no others:
//  - U at TopLine 0, and D when LineDown cannot move: the view cannot move, so the command does
//    nothing;
//  - the restart watch has found the chain under way to come back to a state it was in: from
//    then on every takeover, and the label and go-to-top requests, let the drawing go on until
//    the viewer next looks at the keyboard (restart_watch.h).
// Every other restart runs, so a chain that ends by itself runs to its end.
#pragma once

#include <cstdint>

#include "flow/flow.h"
#include "image/segment.h"
#include "navigate/movement.h"
#include "navigate/search.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace docshow::render {

class EmbeddedCommands {
 public:
  EmbeddedCommands(platform::Pc& pc, image::ProgramSegment segment, screen::Screen& screen,
                   navigate::Movement& movement, navigate::Search& search)
      : pc_(pc), segment_(segment), screen_(screen), movement_(movement), search_(search) {}

  // `position` is at the command letter; it is left after the letter and the command's argument.
  // Nothing when the drawing goes on after the command, in the column where it stood; the step
  // that follows when the command has taken control and the drawing stops.
  flow::Takeover RunEmbeddedCommand(uint16_t& position);

 private:
  flow::Takeover Wait();
  // H and F: blanks the `length` bytes at `text`, copies the braced argument over them and
  // draws their bar again.
  void SetBarText(uint16_t& position, uint16_t text, uint16_t length,
                  void (screen::Screen::*draw_bar)());
  flow::Takeover RunCommandLine(uint16_t letter_position, uint16_t& position);
  flow::Takeover SearchText(uint16_t letter_position, uint16_t& position);

  platform::Pc& pc_;
  image::ProgramSegment segment_;
  screen::Screen& screen_;
  navigate::Movement& movement_;
  navigate::Search& search_;
};

}  // namespace docshow::render
