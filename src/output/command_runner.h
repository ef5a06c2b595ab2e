// Running a DOS command line through the command interpreter named by COMSPEC.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::output {

class CommandRunner {
 public:
  CommandRunner(platform::Pc& pc, image::ProgramSegment segment) : pc_(pc), segment_(segment) {}

  // `position` is just after the command letter: a braced argument there, ended by '}' or the
  // line's carriage return, is run as "/C" and the command, then the continue message is shown
  // and a key awaited and dropped (it answers the message: the restart watch goes on as it
  // was, see restart_watch.h). Returns at once, running nothing, when no '{' stands there.
  // A command longer than image::kMaxCommandLength, or an environment without COMSPEC, runs nothing
  // but otherwise goes the same way (screen cleared, message, key), as when the interpreter
  // cannot be loaded.
  void RunCommand(uint16_t position);

 private:
  // Writes "/C ", the argument that starts at `argument` and a carriage return into CommandTail
  // with its length byte; false, with only "/C " written, when the command is too long.
  bool FillCommandTail(uint16_t argument);

  platform::Pc& pc_;
  image::ProgramSegment segment_;
};

}  // namespace docshow::output
