#include "hosts/web/viewer_wait.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "image/cp437.h"
#include "image/layout.h"

namespace docshow::hosts {
namespace {

// A fixed text of the segment from `offset` to its terminator, split at CR and LF, each line
// without the blanks after it.
std::vector<std::vector<uint8_t>> LinesOf(std::span<const uint8_t> segment, uint16_t offset,
                                          uint8_t terminator) {
  std::vector<std::vector<uint8_t>> lines(1);
  for (uint32_t at = offset; at < segment.size() && segment[at] != terminator; ++at) {
    if (segment[at] == '\r' || segment[at] == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(segment[at]);
    }
  }
  for (std::vector<uint8_t>& line : lines) {
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
  }
  std::erase_if(lines, [](const std::vector<uint8_t>& line) { return line.empty(); });
  return lines;
}

// Whether the text's last line stands at column 0 of the cursor's row with the cursor past it
// (just past it when `exactly`), and then the text as one line.
std::optional<std::string> ShownText(const platform::Screen& screen,
                                     std::span<const uint8_t> segment, uint16_t offset,
                                     uint8_t terminator, bool exactly) {
  const std::vector<std::vector<uint8_t>> lines = LinesOf(segment, offset, terminator);
  if (lines.empty() || screen.cursor_row < 0 || screen.cursor_row >= platform::Screen::kRows) {
    return std::nullopt;
  }
  const std::vector<uint8_t>& last = lines.back();
  const auto length = static_cast<int>(last.size());
  if (length > platform::Screen::kColumns || screen.cursor_column < length ||
      (exactly && screen.cursor_column != length)) {
    return std::nullopt;
  }
  for (int column = 0; column < length; ++column) {
    if (screen.at(screen.cursor_row, column).character != last[column]) {
      return std::nullopt;
    }
  }
  std::string text;
  for (const std::vector<uint8_t>& line : lines) {
    // A line is never all blanks: LinesOf dropped those.
    const std::span<const uint8_t> shown(line);
    const size_t first = static_cast<size_t>(
        std::find_if(shown.begin(), shown.end(), [](uint8_t c) { return c != ' '; }) -
        shown.begin());
    text += (text.empty() ? "" : " ") + image::Cp437ToUtf8(shown.subspan(first));
  }
  return text;
}

// The entry of the InputField at `field`: its slots up to the first empty one.
std::string EntryOf(std::span<const uint8_t> segment, uint16_t field) {
  std::vector<uint8_t> entry;
  for (int k = 0; k < segment[field] && segment[field + 1 + k] != 0; ++k) {
    entry.push_back(segment[field + 1 + k]);
  }
  return image::Cp437ToUtf8(entry);
}

}  // namespace

ViewerWait ViewerWaitOf(const platform::Screen& screen, std::span<const uint8_t> segment) {
  struct Prompt {
    uint16_t text;
    uint8_t terminator;
    uint16_t field;
  };
  // The Find and goto-line prompts are zero-terminated teletype texts, T's a DOS text.
  constexpr Prompt kPrompts[] = {{image::kFindPrompt, 0, image::kSearchField},
                                 {image::kLineNumberPrompt, 0, image::kLineNumberField},
                                 {image::kWritePrompt, '$', image::kFileNameField}};
  for (const Prompt& prompt : kPrompts) {
    if (std::optional<std::string> label =
            ShownText(screen, segment, prompt.text, prompt.terminator, false)) {
      return {WaitKind::kPrompt, std::move(*label), EntryOf(segment, prompt.field),
              segment[prompt.field]};
    }
  }
  if (std::optional<std::string> message =
          ShownText(screen, segment, image::kContinueMessage, '$', true)) {
    return {WaitKind::kAnyKey, std::move(*message), "", 0};
  }
  const uint8_t scroll = segment[image::kAutoScrollRequest];
  if (scroll == image::kScrollDownRequest || scroll == image::kScrollUpRequest) {
    return {WaitKind::kAutoScroll, "", "", 0};
  }
  return {};
}

}  // namespace docshow::hosts
