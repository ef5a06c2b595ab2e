/*
 * Chooses which headings count as sections, then builds the menu lines and the help text that tie
 * them to function keys. SectionHeadings works on levels alone; its caller turns the chosen
 * indexes into Section values, in the same order, for ContentsMenu. Menu, help line and labels all
 * number sections from 0 and stop at kFunctionKeys, so they must keep the same order and limit to
 * agree.
 */
#include "hosts/markdown/contents.h"

#include <algorithm>

namespace docshow::markdown {
namespace {

constexpr std::string_view kEllipsis = "...";

// Counts from 0: KeyName(0) is "F1" and KeyName(9) is "F10".
std::string KeyName(size_t n) { return "F" + std::to_string(n + 1); }

}  // namespace

// Levels {1, 2, 3, 2} have a single 1, so the 2s are keyed and the result is {1, 3}. Levels {2, 2,
// 3} have two at the top, giving {0, 1}.
std::vector<size_t> SectionHeadings(std::span<const int> levels) {
  if (levels.empty()) {
    return {};
  }
  const int top = *std::min_element(levels.begin(), levels.end());
  int keyed = top;
  if (std::count(levels.begin(), levels.end(), top) == 1) {
    // One title over everything: its subheadings are the sections, if it has any.
    int below = 0;
    // Finds the smallest level under the title; 0 means none found yet, as heading levels start at
    // 1. Levels may be skipped: {1, 3, 4} gives 3.
    for (int level : levels) {
      if (level > top && (below == 0 || level < below)) {
        below = level;
      }
    }
    // A lone heading with nothing below it becomes the one section itself.
    keyed = below == 0 ? top : below;
  }
  std::vector<size_t> sections;
  for (size_t k = 0; k < levels.size(); ++k) {
    if (levels[k] == keyed) {
      sections.push_back(k);
    }
  }
  return sections;
}

std::vector<LaidLine> ContentsMenu(std::span<const Section> sections, const Theme& theme,
                                   int width) {
  std::vector<LaidLine> lines;
  if (sections.empty()) {
    return lines;
  }
  const codes::SourcePosition top = sections.front().from;
  lines.push_back({CellsOf("Contents", theme.heading2, top), top, std::nullopt});
  lines.push_back({{}, top, std::nullopt});
  // At least 1, because an empty list has returned already; the keyed - 1 below therefore cannot
  // wrap round.
  const size_t keyed = std::min(sections.size(), kFunctionKeys);
  const std::string widest_key = KeyName(keyed - 1);
  for (size_t n = 0; n < keyed; ++n) {
    const Section& section = sections[n];
    const std::string key = KeyName(n);
    Cells cells = CellsOf("  ", theme.body, section.from);
    Cells key_cells = CellsOf(key, theme.key, section.from);
    cells.insert(cells.end(), key_cells.begin(), key_cells.end());
    // Pads so that all texts start in one column: with ten keys, F1 gets three spaces and F10 two,
    // and both texts follow 7 columns.
    Cells gap =
        CellsOf(std::string(widest_key.size() - key.size() + 2, ' '), theme.body, section.from);
    cells.insert(cells.end(), gap.begin(), gap.end());
    Cells text = CellsOf(section.text, theme.body, section.from);
    // One line each: a heading too long for it is cut.
    const int room = width - Width(cells);
    if (Width(text) > room) {
      // With a room of 72, a longer text keeps 69 cells and the dots fill the rest. The max stops
      // a negative count from turning into a huge size.
      text.resize(static_cast<size_t>(std::max(0, room - static_cast<int>(kEllipsis.size()))));
      Cells dots = CellsOf(kEllipsis, theme.body, section.from);
      text.insert(text.end(), dots.begin(), dots.end());
    }
    cells.insert(cells.end(), text.begin(), text.end());
    lines.push_back({std::move(cells), section.from, std::nullopt});
  }
  if (sections.size() > keyed) {
    const size_t more = sections.size() - keyed;
    const std::string words = "  and " + std::to_string(more) + " more " +
                              (more == 1 ? "section" : "sections") + " further on";
    // The line takes the place of the first section without a key, which exists because there are
    // more than `keyed`.
    lines.push_back(
        {CellsOf(words, theme.body, sections[keyed].from), sections[keyed].from, std::nullopt});
  }
  return lines;
}

std::string HelpLine(size_t sections) {
  // Needs at least one section, since keyed - 1 is unsigned; Convert calls it only then. The
  // longest result, with F1-F10, has 60 characters.
  const size_t keyed = std::min(sections, kFunctionKeys);
  const std::string keys = keyed == 1 ? "F1=Section" : "F1-" + KeyName(keyed - 1) + "=Sections";
  return "Esc=Quit," + keys + ",Home=Contents,F=Find,C=Cont,T=Write";
}

}  // namespace docshow::markdown
