// Markdown in, document text out: a README laid out for the 80-column PC screen, with its
// headings, emphasis, code, lists, tables and links in the colours of a theme, and a contents
// menu whose function keys jump to its sections.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/codes/source_positions.h"
#include "image/result.h"

namespace docshow::markdown {

inline constexpr int kDefaultWidth = 80;
inline constexpr int kMinWidth = 40;
inline constexpr int kMaxWidth = 255;

struct MarkdownOptions {
  int width = kDefaultWidth;   // the column at which text is wrapped, kMinWidth..kMaxWidth
  std::string theme = "blue";  // one of ThemeNames()
};

// Something the author may want to know that does not stop the document: HTML dropped.
struct MarkdownNote {
  codes::SourcePosition position;
  std::string message;
};

struct MarkdownDocument {
  // The document text in UTF-8 with LF line ends and tilde codes, ready for the conversion that
  // every text goes through (a character without a PC glyph is handled there).
  std::string text;
  // Line k, character c (from 0, a code point each) of `text` came from this place in the
  // Markdown; codes take the place of what they colour.
  codes::SourcePositions positions;
  std::string title;  // the first heading's text (UTF-8), empty when there is none
  std::vector<MarkdownNote> notes;
};

// Lays out `source` (UTF-8 Markdown, CommonMark with GitHub's tables and strikethrough). Fails
// only on options out of range (an unknown theme, a width outside kMinWidth..kMaxWidth).
Result<MarkdownDocument> ConvertMarkdown(std::span<const uint8_t> source,
                                         const MarkdownOptions& options = {});

// The names --theme takes, the default first.
std::vector<std::string_view> ThemeNames();

}  // namespace docshow::markdown
