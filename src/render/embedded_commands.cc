#include "render/embedded_commands.h"

#include "image/layout.h"
#include "input/input_field.h"
#include "render/braced_argument.h"
#include "render/restart_watch.h"

namespace docshow::render {
namespace {

using flow::Next;
using flow::Step;
using flow::Takeover;
using image::kGoToTopRequest;
using image::kScrollDownRequest;
using image::kScrollUpRequest;

constexpr uint8_t kOpen = '{';
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kOn = 0xFF;

}  // namespace

Takeover EmbeddedCommands::RunEmbeddedCommand(uint16_t& position) {
  const uint16_t letter_position = position;
  const uint8_t letter = segment_.Byte(position++);
  switch (letter) {
    case 'U':
      // The one shortcut besides the restart watch, for U and D alone: a view that cannot move
      // lets the line go on (embedded_commands.h).
      if (!movement_.CanLineUp() || !AllowRestart(segment_, letter_position)) {
        return std::nullopt;
      }
      return Next{Step::kLineUpThenRedraw};
    case 'D':
      if (!movement_.CanLineDown() || !AllowRestart(segment_, letter_position)) {
        return std::nullopt;
      }
      return Next{Step::kLineDownThenRedraw};
    case 'T':
      if (!AllowRestart(segment_, letter_position)) {
        return std::nullopt;
      }
      return Next{Step::kGoToTop};
    case 'S':
      segment_.SetAutoScrollRequest(kScrollDownRequest);
      break;
    case 'B':
      segment_.SetAutoScrollRequest(kScrollUpRequest);
      break;
    case 'Z':
      segment_.SetAutoScrollRequest(kGoToTopRequest);
      break;
    case 'Q':
      segment_.SetQuitRequest(kOn);
      break;
    case 'O':
      segment_.SetHiddenText(kOn);
      break;
    case 'N':
      segment_.SetHiddenText(0);
      break;
    case 'P':
      segment_.SetKeyboardLock(1);
      break;
    case 'R':
      segment_.SetKeyboardLock(0);
      break;
    case 'W':
      return Wait();
    case 'X':
      return RunCommandLine(letter_position, position);
    case 'H':
      SetBarText(position, image::kTitleField, image::kTitleFieldSize,
                 &screen::Screen::DrawTitleBar);
      break;
    case 'F':
      // The Row and Col fields after the help text stay as they are, and are not brought up to
      // date here.
      SetBarText(position, image::kStatusTemplate, image::kStatusHelpLength,
                 &screen::Screen::DrawStatusLine);
      break;
    case '{':
      return SearchText(letter_position, position);
    default:
      if (letter >= '0' && letter <= '9') {
        segment_.SetPendingLabel(letter);
      }
      // Any other byte, a lower-case letter or the line's CR included, is dropped.
      break;
  }
  return std::nullopt;
}

Takeover EmbeddedCommands::Wait() {
  // Keys typed ahead do not answer the wait.
  while (pc_.KeyStatus()) {
    pc_.ReadKey();
  }
  const platform::Key key = pc_.ReadKey();
  segment_.ResetRestartWatch();
  if (key.character == kEsc) {
    return Next{Step::kExitViewer};
  }
  return std::nullopt;
}

void EmbeddedCommands::SetBarText(uint16_t& position, uint16_t text, uint16_t length,
                                  void (screen::Screen::*draw_bar)()) {
  for (uint16_t k = 0; k < length; ++k) {
    segment_.SetByte(static_cast<uint16_t>(text + k), ' ');
  }
  // Without a brace the byte after the letter is dropped, and the blank text shows when its bar
  // is next drawn.
  if (segment_.Byte(position++) != kOpen) {
    return;
  }
  CopyBracedArgument(segment_, position, text, length);
  (screen_.*draw_bar)();
}

Takeover EmbeddedCommands::RunCommandLine(uint16_t letter_position, uint16_t& position) {
  // The key that answers the command's message does not start a new watch (command_runner.h),
  // so an X that the GoToTop after it draws again is found to come round, and passed over.
  if (!AllowRestart(segment_, letter_position)) {
    if (segment_.Byte(position) == kOpen) {
      ++position;
      SkipBracedArgument(segment_, position);
    }
    return std::nullopt;
  }
  return Next{Step::kRunCommandThenTop, position};
}

Takeover EmbeddedCommands::SearchText(uint16_t letter_position, uint16_t& position) {
  if (!AllowRestart(segment_, letter_position)) {
    SkipBracedArgument(segment_, position);
    return std::nullopt;
  }
  input::InputField field(segment_, image::kSearchField);
  const uint16_t length =
      CopyBracedArgument(segment_, position, field.SlotOffset(0), image::kSearchFieldLength);
  // One zero byte ends the text (for 63 characters it is the field's terminator).
  segment_.SetByte(static_cast<uint16_t>(field.SlotOffset(0) + length), 0);
  segment_.SetTopLine(static_cast<int16_t>(segment_.TopLine() + 1));
  // The entry ends at the field's first empty slot: a text that begins with a zero byte leaves
  // it as empty as "~/{}", and an empty field is never searched.
  if (field.Slot(0) != 0) {
    if (const std::optional<int16_t> found =
            search_.FindText(segment_.TopLine(), static_cast<int16_t>(segment_.LeftOffset() + 1))) {
      segment_.SetTopLine(*found);
      segment_.SetLeftOffset(0);
    }
  }
  return Next{Step::kFullRedraw};
}

}  // namespace docshow::render
