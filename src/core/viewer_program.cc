#include "core/viewer_program.h"

#include <stdexcept>
#include <string>

#include "core/viewer.h"
#include "image/layout.h"
#include "render/restart_watch.h"

namespace docshow::core {
namespace {

using image::kColourCrtStatusPort;
using image::kColourVideoSegment;
using image::kGoToTopRequest;
using image::kScrollDownRequest;
using image::kScrollUpRequest;

// The 80-column text modes the viewer can show: the monochrome adapter's, and the colour
// adapter's without and with colour.
constexpr uint8_t kMonochromeTextMode = 7;
constexpr uint8_t kGreyTextMode = 2;
constexpr uint8_t kColourTextMode = 3;

}  // namespace

ViewerProgram::ViewerProgram(platform::Machine& machine, uint16_t program_segment)
    : pc_(machine, program_segment),
      segment_(machine.memory().Segment(program_segment)),
      screen_(pc_, segment_),
      movement_(segment_, screen_),
      search_(pc_, segment_),
      scroller_(pc_, segment_, movement_),
      text_export_(pc_, segment_, screen_),
      command_runner_(pc_, segment_),
      embedded_commands_(pc_, segment_, screen_, movement_, search_),
      inline_codes_(segment_, embedded_commands_) {
  screen_.set_inline_codes(&inline_codes_);
}

void ViewerProgram::StartUp() {
  const uint8_t mode = pc_.GetVideoMode();
  // Mode 7 keeps the monochrome adapter's segment and port stored in the image.
  if (mode != kMonochromeTextMode) {
    segment_.SetVideoSegment(kColourVideoSegment);
    segment_.SetCrtStatusPort(kColourCrtStatusPort);
    if (mode != kGreyTextMode && mode != kColourTextMode) {
      pc_.DisplayString(image::kVideoModeMessage);
      pc_.TerminateOld();
    }
  }
  segment_.SetTopLine(0);
  Next next{Step::kHomeRestart};
  for (;;) {
    next = Take(next);
  }
}

Next ViewerProgram::Take(Next next) {
  switch (next.step) {
    case Step::kHomeRestart:
      inline_codes_.ApplyLeadingColour();
      return {Step::kFullRedraw};
    case Step::kFullRedraw:
      screen_.ClearTextArea();
      if (flow::Takeover takeover = screen_.DrawTextArea()) {
        return *takeover;
      }
      return {Step::kStatusUpdate};
    case Step::kStatusUpdate:
      screen_.UpdateStatusLine();
      return {Step::kMainLoop};
    case Step::kMainLoop:
      return MainLoop();
    case Step::kGoToTop:
      return movement_.GoToTop();
    case Step::kLineUpThenRedraw:
      if (flow::Takeover takeover = movement_.LineUp()) {
        return *takeover;
      }
      return {Step::kFullRedraw};
    case Step::kLineDownThenRedraw:
      if (flow::Takeover takeover = movement_.LineDown()) {
        return *takeover;
      }
      return {Step::kFullRedraw};
    case Step::kRunCommandThenTop:
      command_runner_.RunCommand(next.position);
      return movement_.GoToTop();
    case Step::kExitViewer:
      ExitViewer();
  }
  return {Step::kMainLoop};
}

Next ViewerProgram::MainLoop() {
  if (segment_.QuitRequest() != 0) {
    ExitViewer();
  }
  if (const uint8_t label = segment_.PendingLabel(); label != 0) {
    segment_.SetPendingLabel(0);
    segment_.SetAutoScrollRequest(0);
    // A screen that asks for a label that leaves the view where it is asks again from its
    // redraw: the watch sees that state come back and the viewer then reads a key.
    if (render::AllowRestart(segment_, label)) {
      return search_.LabelJump(label);
    }
  }
  switch (segment_.AutoScrollRequest()) {
    case kScrollDownRequest:
      return scroller_.ScrollDown();
    case kScrollUpRequest:
      return scroller_.ScrollUp();
    case kGoToTopRequest:
      segment_.SetAutoScrollRequest(0);
      // Also at the top: the home restart applies the leading colour and blanks the text area in
      // whatever colour the screen left. A screen that asks again is a chain the watch cuts.
      if (render::AllowRestart(segment_, render::kRestartGoToTop)) {
        return movement_.GoToTop();
      }
      break;
    default:
      break;
  }
  for (;;) {
    const CommandKey key = ReadCommandKey(pc_, segment_);
    if (key.index != image::CommandIndex::kUp) {
      segment_.SetHiddenText(0);
    }
    if (segment_.KeyboardLock() != 0 && key.index != image::CommandIndex::kLabelJump &&
        key.index != image::CommandIndex::kQuit) {
      continue;
    }
    return RunCommand(key);
  }
}

Next ViewerProgram::RunCommand(CommandKey key) {
  using image::CommandIndex;
  // CommandTable: the handler of each CommandIndex. A switch on the enum, so that the compiler
  // names a command that has no handler.
  switch (key.index) {
    case CommandIndex::kLabelJump:
      return search_.LabelJump(key.digit);
    case CommandIndex::kLeft:
      return movement_.Left();
    case CommandIndex::kRight:
      return movement_.Right();
    case CommandIndex::kHome:
      return movement_.Home();
    case CommandIndex::kEnd:
      return movement_.End();
    case CommandIndex::kQuit:
      ExitViewer();
    case CommandIndex::kPageUp:
      return movement_.PageUp();
    case CommandIndex::kPageDown:
      return movement_.PageDown();
    case CommandIndex::kDown:
      return movement_.Down();
    case CommandIndex::kUp:
      return movement_.Up();
    case CommandIndex::kWrite:
      return text_export_.Run();
    case CommandIndex::kFind:
      return search_.Find();
    case CommandIndex::kContinue:
      return search_.ContinueSearch();
    case CommandIndex::kGoToLine:
      return search_.GotoLine();
    case CommandIndex::kScrollDown:
      return scroller_.ScrollDown();
    case CommandIndex::kScrollUp:
      return scroller_.ScrollUp();
  }
  throw std::logic_error("no handler for CommandIndex " + std::to_string(int(key.index)));
}

void ViewerProgram::ExitViewer() {
  pc_.ScrollDown(0, {screen::kStatusRow, 0, screen::kStatusRow, screen::kColumns - 1},
                 image::kExitAttribute);
  screen_.video().SetCursor(screen::kLastTextRow, 0);
  pc_.Terminate(0);
}

void RunViewer(platform::Machine& machine, platform::Registers& entry) {
  ViewerProgram program(machine, entry.cs);
  program.StartUp();
}

}  // namespace docshow::core
