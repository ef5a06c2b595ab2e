// The viewer wired together: its subsystems over one program segment, the display cycle, the main
// loop and the command table.
#pragma once

#include <cstdint>

#include "core/key_reader.h"
#include "flow/flow.h"
#include "image/segment.h"
#include "navigate/auto_scroll.h"
#include "navigate/movement.h"
#include "navigate/search.h"
#include "output/command_runner.h"
#include "output/text_export.h"
#include "platform/pc.h"
#include "render/embedded_commands.h"
#include "render/inline_codes.h"
#include "screen/screen.h"

namespace docshow::core {

using flow::Next;
using flow::Step;

class ViewerProgram {
 public:
  ViewerProgram(platform::Machine& machine, uint16_t program_segment);
  ViewerProgram(const ViewerProgram&) = delete;
  ViewerProgram& operator=(const ViewerProgram&) = delete;

  // Checks the video mode and runs the viewer until the program ends. Does not return.
  [[noreturn]] void StartUp();

 private:
  // Takes one step and returns the next: StartUp's run loop calls it for ever.
  Next Take(Next next);
  Next MainLoop();
  Next RunCommand(CommandKey key);
  [[noreturn]] void ExitViewer();

  platform::Pc pc_;
  image::ProgramSegment segment_;
  screen::Screen screen_;
  navigate::Movement movement_;
  navigate::Search search_;
  navigate::AutoScroller scroller_;
  output::TextExport text_export_;
  output::CommandRunner command_runner_;
  render::EmbeddedCommands embedded_commands_;
  render::InlineCodes inline_codes_;
};

}  // namespace docshow::core
