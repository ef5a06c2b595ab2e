#include "hosts/web/page_screen.h"

#include <span>
#include <vector>

#include "hosts/pc_display/screen_pixels.h"
#include "hosts/player/snapshot_format.h"
#include "hosts/web/viewer_wait.h"
#include "hosts/web/web_page.h"
#include "image/coding.h"
#include "image/cp437.h"
#include "image/layout.h"

namespace docshow::hosts {
namespace {

// The title bar's text as the document has it now (a title command changes it): the shown bytes
// of TitleField, zero bytes as spaces, without the blanks around it.
std::string TitleOf(std::span<const uint8_t> segment) {
  std::vector<uint8_t> shown(segment.begin() + image::kTitleField,
                             segment.begin() + image::kTitleField + image::kTitleWidth);
  for (uint8_t& byte : shown) {
    byte = byte == 0 ? ' ' : byte;
  }
  const std::string text = image::Cp437ToUtf8(shown);
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

const char* KindName(WaitKind kind) {
  switch (kind) {
    case WaitKind::kCommand:
      return "command";
    case WaitKind::kAutoScroll:
      return "scrolling";
    case WaitKind::kPrompt:
      return "prompt";
    case WaitKind::kAnyKey:
      return "anykey";
  }
  return "command";
}

// The page's part, as JSON: {"title", "rows": 25 strings, "wait": {"kind", "label", "entry",
// "max"}, "line", "column"}, the last two where the reader is (TopLine and LeftOffset from 1).
std::string PageState(const platform::Screen& screen, std::span<const uint8_t> segment) {
  std::string out = "{\"title\":";
  AppendJsonString(out, TitleOf(segment));
  out += ",\"rows\":[";
  for (int row = 0; row < platform::Screen::kRows; ++row) {
    out += row == 0 ? "" : ",";
    AppendJsonString(out, ScreenRowText(screen, row));
  }
  const ViewerWait wait = ViewerWaitOf(screen, segment);
  out += "],\"wait\":{\"kind\":\"";
  out += KindName(wait.kind);
  out += "\",\"label\":";
  AppendJsonString(out, wait.label);
  out += ",\"entry\":";
  AppendJsonString(out, wait.entry);
  out += ",\"max\":" + std::to_string(wait.max_length) + "}";
  // The segment's words as the viewer reads them: signed.
  const auto word = [&](uint16_t offset) {
    return static_cast<int16_t>(image::WordOf(segment[offset], segment[offset + 1u]));
  };
  out += ",\"line\":" + std::to_string(word(image::kTopLine) + 1);
  out += ",\"column\":" + std::to_string(word(image::kLeftOffset) + 1) + "}";
  return out;
}

bool SameScreen(const platform::Screen& a, const platform::Screen& b) {
  return a.mode == b.mode && a.cells == b.cells && a.cursor_row == b.cursor_row &&
         a.cursor_column == b.cursor_column;
}

}  // namespace

void PageScreen::Show(const platform::Machine& machine) {
  const platform::Screen screen = machine.screen();
  const std::span<const uint8_t> segment = machine.memory().Segment(machine.program_segment());
  std::string state = PageState(screen, segment);
  if (shown_screen_ && SameScreen(*shown_screen_, screen) && state == shown_state_) {
    return;
  }
  static std::vector<uint8_t> characters_on(kScreenPixelBytes);
  static std::vector<uint8_t> characters_off(kScreenPixelBytes);
  DrawScreenPixels(screen, {true, false}, characters_on);
  std::span<const uint8_t> off;
  if (HasBlinkingCells(screen)) {
    DrawScreenPixels(screen, {false, false}, characters_off);
    off = characters_off;
  }
  web_page::Show(characters_on, off, screen.cursor_row, screen.cursor_column, CursorColour(screen),
                 state);
  shown_screen_ = screen;
  shown_state_ = std::move(state);
}

}  // namespace docshow::hosts
