#include "navigate/search.h"

#include <algorithm>
#include <utility>

#include "image/coding.h"
#include "image/layout.h"
#include "input/field_editor.h"
#include "input/input_field.h"
#include "navigate/line_passes.h"
#include "navigate/line_scanners.h"
#include "screen/screen.h"

namespace docshow::navigate {
namespace {

using flow::Next;
using flow::Step;

// Where the fields' slot 0 stands on row 24, just right of each prompt's text.
constexpr uint8_t kSearchFieldColumn = 15;
constexpr uint8_t kLineNumberFieldColumn = 19;
constexpr uint8_t kMaxLeadingSpaces = 3;
// Enough for a chain of searches through every line of the largest document.
constexpr size_t kMostSearchesKept = 1 << 15;

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

// The goto-line entry: up to three leading spaces, one to four digits, then the end of the entry
// or a space (anything after that space is not looked at). nullopt refuses the entry.
std::optional<uint16_t> ReadLineNumber(const input::InputField& field) {
  const uint8_t end = field.EntryLength();
  uint8_t k = 0;
  while (k < kMaxLeadingSpaces && k < end && field.Slot(k) == ' ') {
    ++k;
  }
  if (k == end || !IsDigit(field.Slot(k))) {
    return std::nullopt;
  }
  uint16_t number = 0;
  for (; k < end && IsDigit(field.Slot(k)); ++k) {
    number = static_cast<uint16_t>(number * 10 + (field.Slot(k) - '0'));
  }
  if (k < end && field.Slot(k) != ' ') {
    return std::nullopt;
  }
  return number;
}

}  // namespace

Next Search::LabelJump(uint8_t name) {
  const std::optional<LineMatch> match =
      ScanPasses(segment_, segment_.TopLine(), static_cast<uint16_t>(ByteAfterLeftOffset()),
                 [&](uint16_t position) { return FindLabelInLine(segment_, position, name); });
  if (match) {
    // The label's own line is then drawn from its tilde: the label is read first, unseen.
    segment_.SetTopLine(static_cast<int16_t>(match->line));
    segment_.SetLeftOffset(static_cast<int16_t>(match->position - segment_.LineStart(match->line)));
  }
  return {Step::kFullRedraw};
}

Next Search::Find() {
  if (!Ask(image::kFindPrompt, image::kSearchField, kSearchFieldColumn)) {
    return {Step::kFullRedraw};
  }
  return TextSearch();
}

Next Search::ContinueSearch() {
  // No measuring and no upper-casing: the field is compared as it stands, for SearchLength
  // characters, so after Esc at the prompt only zero bytes in the text could match.
  return ShowFoundLine(ScanForText(static_cast<int16_t>(segment_.TopLine() + 1), 0));
}

Next Search::GotoLine() {
  if (!Ask(image::kLineNumberPrompt, image::kLineNumberField, kLineNumberFieldColumn)) {
    return {Step::kFullRedraw};
  }
  const std::optional<uint16_t> number =
      ReadLineNumber(input::InputField(segment_, image::kLineNumberField));
  // The number counts lines from 1; L - 1 is the number of document lines.
  const uint32_t line_count = segment_.LineTableCount() - 1u;
  if (number && *number <= line_count) {
    segment_.SetTopLine(*number == 0 ? int16_t{0} : static_cast<int16_t>(*number - 1));
  }
  return {Step::kFullRedraw};
}

Next Search::TextSearch() {
  return ShowFoundLine(FindText(segment_.TopLine(), ByteAfterLeftOffset()));
}

std::optional<int16_t> Search::FindText(int16_t first_line, int16_t start_byte) {
  input::InputField field(segment_, image::kSearchField);
  const uint8_t length = field.EntryLength();
  segment_.SetSearchLength(length);
  for (uint8_t k = 0; k < length; ++k) {
    field.SetSlot(k, FoldCase(field.Slot(k)));
  }
  return ScanForText(first_line, start_byte);
}

std::optional<int16_t> Search::ScanForText(int16_t first_line, int16_t start_byte) {
  std::string search;
  for (const int16_t number : {first_line, start_byte}) {
    search.push_back(static_cast<char>(image::LowByte(static_cast<uint16_t>(number))));
    search.push_back(static_cast<char>(image::HighByte(static_cast<uint16_t>(number))));
  }
  const std::vector<uint8_t> word = SearchedWord(segment_);
  search.append(word.begin(), word.end());
  if (const auto known = found_.find(search); known != found_.end()) {
    return known->second;
  }
  if (found_.size() >= kMostSearchesKept) {
    found_.clear();
  }
  const std::optional<int16_t> line = ScanPassesForText(first_line, start_byte);
  found_.emplace(std::move(search), line);
  return line;
}

std::optional<int16_t> Search::ScanPassesForText(int16_t first_line, int16_t start_byte) {
  for (const TextRange& range :
       PassRanges(segment_, first_line, static_cast<uint16_t>(start_byte))) {
    if (const std::optional<uint16_t> found = FindTextInLines(segment_, range.begin, range.end)) {
      return static_cast<int16_t>(LineOf(segment_, *found));
    }
  }
  return std::nullopt;
}

bool Search::Ask(uint16_t prompt, uint16_t field, uint8_t field_column) {
  // The prompt's leading CR returns to column 0 and its 79 characters end at column 78, so the
  // teletype never reaches the last cell and the screen never scrolls. The teletype keeps each
  // cell's attribute: the prompt shows in the status line's colours.
  pc_.SetCursor(screen::kStatusRow, 0);
  for (uint16_t at = prompt; segment_.Byte(at) != 0; ++at) {
    pc_.Teletype(segment_.Byte(at));
  }
  pc_.SetCursor(screen::kStatusRow, field_column);
  if (input::FieldEditor(pc_, segment_, field) != input::kEnter) {
    return false;
  }
  return input::InputField(segment_, field).Slot(0) != 0;
}

Next Search::ShowFoundLine(std::optional<int16_t> line) {
  if (line) {
    segment_.SetLeftOffset(0);
    segment_.SetTopLine(*line);
  }
  return {Step::kFullRedraw};
}

}  // namespace docshow::navigate
