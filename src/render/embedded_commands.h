// The embedded commands: "~/" followed by a command letter (and for some a braced argument), run
// whenever the drawing of a line reaches them.
#pragma once

#include <cstdint>

#include "core/flow/flow.h"
#include "image/segment.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace docshow::render {

enum class CommandOutcome : uint8_t {
  kLineGoesOn,  // the drawing continues after the command, in the column where it stood
  kAbandoned,   // the command has taken control: the drawing stops and `takeover` is next
};

class EmbeddedCommands {
 public:
  EmbeddedCommands(platform::Pc& pc, image::ProgramSegment segment, screen::Screen& screen)
      : pc_(pc), segment_(segment), screen_(screen) {}

  // `position` is at the command letter; it is left after the letter and the command's argument.
  CommandOutcome RunEmbeddedCommand(uint16_t& position, core::Next& takeover);

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
  screen::Screen& screen_;
};

}  // namespace docshow::render
