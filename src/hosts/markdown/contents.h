// The contents menu that opens a Markdown document: which headings are its sections, the lines
// that list them with their function keys, and the help line that names the keys.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "hosts/markdown/laid_lines.h"
#include "hosts/markdown/theme.h"

namespace docshow::markdown {

inline constexpr size_t kFunctionKeys = 10;

// The headings that are the document's sections, as indexes into `levels` (the levels of the
// document's headings, in order): those of the top level, or, when only one heading has the
// top level (a README's title), those of the next level below it. Only the first kFunctionKeys
// get keys.
std::vector<size_t> SectionHeadings(std::span<const int> levels);

// The label digit of the n-th section (from 0): F1..F9 jump to the labels 1..9, F10 to 0.
inline int SectionLabel(size_t n) { return static_cast<int>((n + 1) % kFunctionKeys); }

struct Section {
  std::string text;  // the heading's text, UTF-8
  codes::SourcePosition from;
};

// The menu's lines: a "Contents" line, then one line for each of the first kFunctionKeys
// sections with its key, and a line that counts the sections beyond them. Empty without
// sections.
std::vector<LaidLine> ContentsMenu(std::span<const Section> sections, const Theme& theme,
                                   int width);

// The help part of the status line for a document with `sections` sections (at most 63
// characters), naming the function keys that have a section.
std::string HelpLine(size_t sections);

}  // namespace docshow::markdown
