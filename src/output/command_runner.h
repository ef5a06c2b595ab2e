// Running a DOS command line through the command interpreter named by COMSPEC.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::output {

class CommandRunner {
 public:
  CommandRunner(platform::Pc& pc, image::ProgramSegment segment) : pc_(pc), segment_(segment) {}

  // `position` is just after the command letter: a braced argument there is run as "/C" and the
  // command, then the continue message is shown and a key awaited. Returns at once, running
  // nothing, when no '{' stands there.
  void RunCommand(uint16_t position);

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
};

}  // namespace docshow::output
