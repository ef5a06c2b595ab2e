// The Markdown parser's tree laid out block by block: each block becomes lines of coloured
// cells with their source places, containers (lists, block quotes) lend their prefixes to the
// lines of what they hold, and the contents menu is put in front once every heading is known.
#include "hosts/markdown/markdown.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hosts/markdown/contents.h"
#include "hosts/markdown/laid_lines.h"
#include "hosts/markdown/source_lines.h"
#include "hosts/markdown/theme.h"

namespace docshow::markdown {
namespace {

// Columns put before each code line; tab stops are counted after them, from the start of the code.
constexpr int kCodeIndent = 2;
constexpr int kTabStop = 8;
// A first-level heading's bar stops short of the last column: the code that returns to the
// page's colour must be read, and the viewer reads nothing after a row's 80th character.
constexpr int kBarWidth = 79;

// Freeing the root frees the whole tree, so only the root is owned this way; the other node
// pointers in this code borrow from it.
struct NodeDeleter {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct ParserDeleter {
  void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};

bool Is(cmark_node* node, cmark_node_type type) { return cmark_node_get_type(node) == type; }

// The extensions' node types, which their headers (not installed) name.
bool IsExtension(cmark_node* node, std::string_view type) {
  return std::string_view(cmark_node_get_type_string(node)) == type;
}

// A node without a literal gives null, which a string_view must not be built from, so it becomes
// empty. The view points into the node and lasts only as long as the tree.
std::string_view Literal(cmark_node* node) {
  const char* literal = cmark_node_get_literal(node);
  return literal == nullptr ? std::string_view() : std::string_view(literal);
}

std::string_view Url(cmark_node* node) {
  const char* url = cmark_node_get_url(node);
  return url == nullptr ? std::string_view() : std::string_view(url);
}

// The text of a heading or a link as a reader would say it: the characters of its text and
// code, an image by its description.
std::string PlainText(cmark_node* node) {
  // Recursion reaches text inside emphasis and links. Inline HTML has no children and adds
  // nothing. A heading that spans two source lines reads as one, since its line break becomes a
  // space.
  std::string text;
  for (cmark_node* child = cmark_node_first_child(node); child != nullptr;
       child = cmark_node_next(child)) {
    if (Is(child, CMARK_NODE_TEXT) || Is(child, CMARK_NODE_CODE)) {
      text += Literal(child);
    } else if (Is(child, CMARK_NODE_SOFTBREAK) || Is(child, CMARK_NODE_LINEBREAK)) {
      text += ' ';
    } else {
      text += PlainText(child);
    }
  }
  return text;
}

// Takes `a` by value, so a prefix passed in by name is left unchanged and can be used for further
// lines.
Cells Join(Cells a, const Cells& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A prefix without its trailing spaces, for the empty lines between blocks of a container.
Cells Trimmed(Cells prefix) {
  // The quote prefix "│ " becomes "│", and a list's hanging indent of spaces becomes nothing.
  while (!prefix.empty() && prefix.back().character == U' ') {
    prefix.pop_back();
  }
  return prefix;
}

// How the inline text being laid out looks.
struct Style {
  bool strong = false;
  bool emphasis = false;
  bool strikethrough = false;
  std::optional<uint8_t> heading;  // a heading's colour, which all of its text takes
};

// Lays out one document. Convert first picks the sections, then walks the blocks into body_, then
// joins menu and body and emits them. It moves body_ and notes_ out, so a Converter serves for one
// call.
class Converter {
 public:
  Converter(const SourceLines& source, const Theme& theme, int width)
      : source_(source), theme_(theme), width_(width) {}

  MarkdownDocument Convert(cmark_node* document) {
    std::vector<int> levels;
    std::vector<cmark_node*> headings;
    // Looks only at direct children of the document, so a heading inside a quote or a list item is
    // neither a section nor the title.
    for (cmark_node* child = cmark_node_first_child(document); child != nullptr;
         child = cmark_node_next(child)) {
      if (Is(child, CMARK_NODE_HEADING)) {
        levels.push_back(cmark_node_get_heading_level(child));
        headings.push_back(child);
      }
    }
    std::vector<Section> sections;
    // `sections` and section_nodes_ grow together: the same index gives a section's menu line, its
    // key and, in Heading, its label.
    for (size_t index : SectionHeadings(levels)) {
      sections.push_back({PlainText(headings[index]), StartOf(headings[index])});
      section_nodes_.push_back(headings[index]);
    }

    // Has to follow the loop above, because Heading looks its node up in section_nodes_ to decide
    // on a label.
    Blocks(document, {}, {}, false, body_);
    std::vector<LaidLine> lines = ContentsMenu(sections, theme_, std::min(width_, kBarWidth));
    // An empty line parts the menu from the body; without a menu there is nothing to part.
    if (!lines.empty()) {
      lines.push_back({{}, lines.back().from, std::nullopt});
    }
    lines.insert(lines.end(), std::make_move_iterator(body_.begin()),
                 std::make_move_iterator(body_.end()));

    MarkdownDocument made;
    made.title = headings.empty() ? std::string() : PlainText(headings.front());
    made.notes = std::move(notes_);
    // An empty document still gets one line, so there is a line to carry the opening colour.
    if (lines.empty()) {
      lines.push_back({{}, {1, 1}, std::nullopt});
    }
    for (size_t k = 0; k < lines.size(); ++k) {
      EmittedLine emitted = EmitLine(lines[k], theme_.body);
      if (k == 0) {
        // The viewer blanks the page in the colour that opens the text, and the help line
        // names the keys whenever the first line is drawn.
        std::string opening;
        // With sections the opening is added whatever the first line holds, since it carries the
        // help text. Without them it is needed only when the first line does not begin in the body
        // colour, as with a document that opens with a code block.
        if (!sections.empty()) {
          opening = ColourCode(theme_.body) + "~/F{" + HelpLine(sections.size()) + "}";
        } else if (!emitted.text.starts_with(ColourCode(theme_.body))) {
          opening = ColourCode(theme_.body);
        }
        emitted.text.insert(0, opening);
        // The opening is plain ASCII, so its byte count is also its number of characters; leaving
        // these places out would shift the ones behind them.
        emitted.places.insert(emitted.places.begin(), opening.size(), lines[k].from);
      }
      made.text += emitted.text;
      made.text += '\n';
      // One AddLine for each line end written, which keeps line numbers in the text and in the
      // position table equal.
      made.positions.AddLine(std::move(emitted.places));
    }
    return made;
  }

 private:
  codes::SourcePosition StartOf(cmark_node* node) const {
    return source_.At(cmark_node_get_start_line(node), cmark_node_get_start_column(node));
  }

  // The blocks inside `parent`, one blank line between them unless `tight`; the first line
  // starts with `first`, every other with `rest`.
  void Blocks(cmark_node* parent, const Cells& first, const Cells& rest, bool tight,
              std::vector<LaidLine>& out) {
    bool any = false;
    for (cmark_node* child = cmark_node_first_child(parent); child != nullptr;
         child = cmark_node_next(child)) {
      std::vector<LaidLine> lines;
      // `any` turns true only once a block has made lines, so if the first child is dropped HTML,
      // the next block still gets `first` and a list marker is not lost.
      Block(child, any ? rest : first, rest, lines);
      if (lines.empty()) {
        continue;  // dropped HTML leaves no gap
      }
      if (any && !tight) {
        out.push_back({Trimmed(rest), StartOf(child), std::nullopt});
      }
      out.insert(out.end(), std::make_move_iterator(lines.begin()),
                 std::make_move_iterator(lines.end()));
      any = true;
    }
  }

  void Block(cmark_node* node, const Cells& first, const Cells& rest, std::vector<LaidLine>& out) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_PARAGRAPH: {
        // Starts from a default Style, so plain text takes the body colour. WrapCells makes a line
        // even when the paragraph holds nothing but dropped inline HTML.
        const std::vector<LaidLine> lines =
            WrapCells(InlineCells(node, {}), first, rest, width_, StartOf(node));
        out.insert(out.end(), lines.begin(), lines.end());
        return;
      }
      case CMARK_NODE_HEADING:
        Heading(node, first, rest, out);
        return;
      case CMARK_NODE_CODE_BLOCK:
        CodeBlock(node, first, rest, out);
        return;
      case CMARK_NODE_THEMATIC_BREAK: {
        // The prefix counts towards the limit of 80 columns: at a width of 100 with a prefix of 2,
        // the rule is 78 long. It may fill the 80th column, one more than a heading's bar. At
        // least one character is drawn however wide the prefix is.
        const int length = std::max(1, std::min(width_, kBarWidth + 1) - Width(first));
        out.push_back({Join(first, Repeated(U'─', length, theme_.frame, StartOf(node))),
                       StartOf(node), std::nullopt});
        return;
      }
      case CMARK_NODE_BLOCK_QUOTE: {
        const Cells bar = CellsOf("│ ", theme_.frame, StartOf(node));
        // Added to both prefixes, so wrapped lines keep the bar and a quote inside a quote shows
        // "│ │ ".
        Blocks(node, Join(first, bar), Join(rest, bar), false, out);
        return;
      }
      case CMARK_NODE_LIST:
        List(node, first, rest, out);
        return;
      case CMARK_NODE_HTML_BLOCK:
        // Adds no lines, which is how Blocks learns to leave out the gap too; the note is the only
        // trace.
        notes_.push_back({StartOf(node), "an HTML block is left out: the document shows no HTML"});
        return;
      default:
        break;
    }
    // Tables come from an extension and are recognised by type name, so the test stands after the
    // switch.
    if (IsExtension(node, "table")) {
      Table(node, first, rest, out);
      return;
    }
    // Anything else (a block of an extension not attached) by the blocks it holds.
    Blocks(node, first, rest, false, out);
  }

  void Heading(cmark_node* node, const Cells& first, const Cells& rest,
               std::vector<LaidLine>& out) {
    const int level = cmark_node_get_heading_level(node);
    // Levels 4 and deeper share one colour.
    const uint8_t attribute = level == 1   ? theme_.heading_bar
                              : level == 2 ? theme_.heading2
                              : level == 3 ? theme_.heading3
                                           : theme_.heading_minor;
    Style style;
    // A set heading colour wins over bold, italics, code and link addresses, so the heading keeps
    // one colour throughout.
    style.heading = attribute;
    const Cells text = InlineCells(node, style);
    std::vector<LaidLine> lines;
    if (level == 1) {
      // A bar: the text set in one space, each line filled out to the bar's end.
      const int bar = std::min(width_, kBarWidth);
      const Cells margin = CellsOf(" ", attribute, StartOf(node));
      // Wrapping one column short of the bar leaves a space at its right end: at a width of 80 the
      // bar is 79 wide and text stops at column 78.
      lines = WrapCells(text, Join(first, margin), Join(rest, margin), bar - 1, StartOf(node));
      for (LaidLine& line : lines) {
        // Fills in the heading's own colour, so the last cell differs from the body colour where
        // the theme's two colours do, and EmitLine then adds the closing code.
        while (Width(line.cells) < bar) {
          line.cells.push_back({.character = U' ', .attribute = attribute, .from = line.from});
        }
      }
    } else {
      lines = WrapCells(text, first, rest, width_, StartOf(node));
    }
    // The position in section_nodes_ is the section's number. Past the tenth no label is set,
    // since SectionLabel would repeat digits already used.
    const auto section = std::find(section_nodes_.begin(), section_nodes_.end(), node);
    const auto n = static_cast<size_t>(section - section_nodes_.begin());
    if (section != section_nodes_.end() && n < kFunctionKeys) {
      // Only the first line is labelled, so a jump lands at the start of a heading that wraps.
      lines.front().label = SectionLabel(n);
    }
    out.insert(out.end(), lines.begin(), lines.end());
  }

  // Verbatim and never wrapped (a wider line is read sideways), tabs expanded.
  void CodeBlock(cmark_node* node, const Cells& first, const Cells& rest,
                 std::vector<LaidLine>& out) {
    std::string_view code = Literal(node);
    // The parser ends the literal with a newline; kept, it would show as an extra empty line. A
    // block holding one blank line is "\n", is empty after this, and still shows one line, because
    // the test for an empty block is skipped.
    if (!code.empty() && code.back() == '\n') {
      code.remove_suffix(1);
    } else if (code.empty()) {
      return;  // an empty block, which shows nothing
    }
    int fence_length = 0;
    int fence_offset = 0;
    char fence = 0;
    // The call fills in all three variables, but only its result is used here: the code of a
    // fenced block starts on the line after the fence.
    const bool fenced = cmark_node_get_fenced(node, &fence_length, &fence_offset, &fence) != 0;
    const int first_line = cmark_node_get_start_line(node) + (fenced ? 1 : 0);
    const Cells indent = CellsOf(std::string(kCodeIndent, ' '), theme_.code, StartOf(node));
    int line_number = first_line;
    // Running while start equals the size lets a last empty line through: "a\n" gives "a" and then
    // "". The step past the end sets start to size + 1, which ends the loop.
    for (size_t start = 0; start <= code.size(); ++line_number) {
      size_t end = code.find('\n', start);
      if (end == std::string_view::npos) {
        end = code.size();
      }
      const std::string_view text = code.substr(start, end - start);
      // The code is what is left of its source line after the containers' markers and the
      // indentation; a tab the indentation took in part leaves no such end.
      const std::string_view source_line = source_.Line(line_number);
      // Subtracting lengths finds the first column of the code, counted from 1: for "    foo" with
      // the code "foo" it is 7 - 3 + 1 = 5. This avoids working out how much each container took
      // off the line.
      const size_t base = source_line.ends_with(text)
                              ? CharacterCount(source_line) - CharacterCount(text) + 1
                              : StartOf(node).column;
      const codes::SourcePosition from{static_cast<size_t>(line_number), base};
      Cells cells = Join(start == 0 ? first : rest, indent);
      Cells characters = CellsOf(text, theme_.code, from);
      int column = 0;
      for (size_t c = 0; c < characters.size(); ++c) {
        Cell cell = characters[c];
        // `c` counts characters in the source and `column` columns on the screen; they part at the
        // first tab.
        cell.from.column = base + c;
        if (cell.character == U'\t') {
          cell.character = U' ';
          // Writes at least one space: a tab at column 3 makes five and one at column 8 makes
          // eight. All of them share the tab's place.
          do {
            cells.push_back(cell);
            ++column;
          } while (column % kTabStop != 0);
        } else {
          cells.push_back(cell);
          ++column;
        }
      }
      out.push_back({std::move(cells), from, std::nullopt});
      start = end + 1;
    }
  }

  void List(cmark_node* node, const Cells& first, const Cells& rest, std::vector<LaidLine>& out) {
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(node) != 0;
    const char delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
    int number = cmark_node_get_list_start(node);
    int items = 0;
    // Items are counted first because the width of the last number sets the indent of them all.
    for (cmark_node* item = cmark_node_first_child(node); item != nullptr;
         item = cmark_node_next(item)) {
      ++items;
    }
    // Every item's text starts in one column: the widest marker's.
    const size_t marker_width =
        ordered ? std::to_string(number + items - 1).size() + 2 : std::size_t{2};
    bool any = false;
    for (cmark_node* item = cmark_node_first_child(node); item != nullptr;
         item = cmark_node_next(item), ++number) {
      Cells marker_cells =
          CellsOf(ordered ? std::to_string(number) + delimiter : BulletOf(list_depth_), theme_.body,
                  StartOf(item));
      // Pads short markers with spaces up to the common width.
      marker_cells.resize(marker_width,
                          {.character = U' ', .attribute = theme_.body, .from = StartOf(item)});
      if (any && !tight) {
        out.push_back({Trimmed(rest), StartOf(item), std::nullopt});
      }
      // Lines after an item's first get spaces as wide as the marker, so they line up with its
      // text.
      const Cells hang = CellsOf(std::string(marker_width, ' '), theme_.body, StartOf(item));
      // Raised only while the item's contents are laid out, so a nested list picks the next
      // bullet. Numbered lists count as a level too.
      ++list_depth_;
      std::vector<LaidLine> lines;
      Blocks(item, Join(any ? rest : first, marker_cells), Join(rest, hang), tight, lines);
      --list_depth_;
      // An item with nothing to show keeps its marker, so the numbering has no hole.
      if (lines.empty()) {
        lines.push_back({Join(any ? rest : first, marker_cells), StartOf(item), std::nullopt});
      }
      out.insert(out.end(), lines.begin(), lines.end());
      any = true;
    }
  }

  static std::string BulletOf(int depth) {
    switch (depth % 3) {
      case 0:
        return "•";
      case 1:
        return "∙";
      default:
        return "-";
    }
  }

  // Drawn with the PC's box characters, each column as wide as its widest cell.
  void Table(cmark_node* node, const Cells& first, const Cells& rest, std::vector<LaidLine>& out) {
    // Works in two passes: the first lays out all the cells and measures the columns, the second
    // draws. Table lines do not go through WrapCells, so a table may be wider than width_.
    const size_t columns = cmark_gfm_extensions_get_table_columns(node);
    const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
    struct Row {
      std::vector<Cells> cells;
      codes::SourcePosition from;
    };
    std::vector<Row> rows;
    // Starts at 1, so a column with nothing in it still has some width.
    std::vector<int> widths(columns, 1);
    size_t header_rows = 0;
    for (cmark_node* row = cmark_node_first_child(node); row != nullptr;
         row = cmark_node_next(row)) {
      const bool header = cmark_gfm_extensions_get_table_row_is_header(row) != 0;
      header_rows += header ? 1 : 0;
      Row laid{{}, StartOf(row)};
      // Stops at the table's column count, so the index into widths stays in range.
      for (cmark_node* cell = cmark_node_first_child(row);
           cell != nullptr && laid.cells.size() < columns; cell = cmark_node_next(cell)) {
        Style style;
        style.strong = header;
        laid.cells.push_back(InlineCells(cell, style));
        widths[laid.cells.size() - 1] =
            std::max(widths[laid.cells.size() - 1], Width(laid.cells.back()));
      }
      // A short row is filled up with empty cells, which lets the drawing loop index each column
      // without a test.
      laid.cells.resize(columns);
      rows.push_back(std::move(laid));
    }
    const codes::SourcePosition from = StartOf(node);
    const auto border = [&](char32_t left, char32_t middle, char32_t right,
                            codes::SourcePosition at) {
      Cells cells;
      cells.push_back({.character = left, .attribute = theme_.frame, .from = at});
      for (size_t c = 0; c < columns; ++c) {
        // The 2 stands for the space on each side of a cell, which the row drawing adds as + 1
        // before and + 1 after. Both must change together or the corners no longer meet the bars.
        // Columns 3 and 5 wide give 1 + 5 + 1 + 7 + 1 = 15.
        const Cells line = Repeated(U'─', widths[c] + 2, theme_.frame, at);
        cells.insert(cells.end(), line.begin(), line.end());
        cells.push_back(
            {.character = c + 1 < columns ? middle : right, .attribute = theme_.frame, .from = at});
      }
      return cells;
    };
    // The top border is the table's first line and the only one to use `first`; all later ones use
    // `rest`.
    out.push_back({Join(first, border(U'┌', U'┬', U'┐', from)), from, std::nullopt});
    for (size_t r = 0; r < rows.size(); ++r) {
      const Row& row = rows[r];
      Cells cells = rest;
      const Cell bar{.character = U'│', .attribute = theme_.frame, .from = row.from};
      cells.push_back(bar);
      for (size_t c = 0; c < columns; ++c) {
        const Cells& text = row.cells[c];
        const int room = widths[c] - Width(text);
        const char alignment = alignments != nullptr ? static_cast<char>(alignments[c]) : 0;
        // Centring with 5 columns to spare puts 2 before the text and 3 after. Left-aligned and
        // unmarked columns put the whole room after it.
        const int before = alignment == 'r' ? room : alignment == 'c' ? room / 2 : 0;
        const codes::SourcePosition at = text.empty() ? row.from : text.front().from;
        cells = Join(cells, Repeated(U' ', before + 1, theme_.body, at));
        cells = Join(cells, text);
        cells = Join(cells, Repeated(U' ', room - before + 1, theme_.body, at));
        cells.push_back(bar);
      }
      // Cell text arrives with its spaces marked as places to break; here they are part of a fixed
      // row.
      for (Cell& cell : cells) {
        cell.breaks = false;
      }
      out.push_back({std::move(cells), row.from, std::nullopt});
      // The rule goes under the last header row, and only when another row follows. With no header
      // rows the test cannot hold, as r + 1 is at least 1.
      if (r + 1 == header_rows && r + 1 < rows.size()) {
        out.push_back({Join(rest, border(U'├', U'┼', U'┤', row.from)), row.from, std::nullopt});
      }
    }
    const codes::SourcePosition end = rows.empty() ? from : rows.back().from;
    out.push_back({Join(rest, border(U'└', U'┴', U'┘', end)), end, std::nullopt});
  }

  static Cells Repeated(char32_t character, int count, uint8_t attribute,
                        codes::SourcePosition from) {
    // A negative count gives no cells instead of a huge allocation.
    return Cells(static_cast<size_t>(std::max(count, 0)),
                 Cell{.character = character, .attribute = attribute, .from = from});
  }

  // A cell has a single colour, so looks are ranked and not combined: bold italic text takes the
  // bold colour, and struck-out bold text does too.
  uint8_t AttributeOf(const Style& style) const {
    if (style.heading) {
      return *style.heading;
    }
    if (style.strong) {
      return theme_.strong;
    }
    if (style.emphasis) {
      return theme_.emphasis;
    }
    return style.strikethrough ? theme_.strikethrough : theme_.body;
  }

  Cells InlineCells(cmark_node* parent, Style style) {
    Cells cells;
    Inlines(parent, style, cells);
    return cells;
  }

  // A literal's characters, placed at the source columns the parser gives the node; a
  // character whose source was longer (an escape, an entity) takes the nearest.
  Cells LiteralCells(cmark_node* node, uint8_t attribute, bool breaks) const {
    const std::string_view literal = Literal(node);
    const int line = cmark_node_get_start_line(node);
    const int start = cmark_node_get_start_column(node);
    // Keeps the range from running backwards when the node's end lies before its start.
    const int end = std::max(start, cmark_node_get_end_column(node));
    Cells cells = CellsOf(literal, attribute, {});
    size_t byte = 0;
    for (Cell& cell : cells) {
      // A node without a line number takes the place of the last text before it. `byte` is the
      // character's offset in the literal, so the character after a two-byte "é" is looked up 2
      // further on.
      cell.from =
          line > 0 ? source_.At(line, std::min(end, start + static_cast<int>(byte))) : last_place_;
      const char32_t character = cell.character;
      // The length of the character in UTF-8, worked out from its code point because the cells no
      // longer hold the bytes.
      byte += character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
      if (character == U'\t' || character == U'\n') {
        cell.character = U' ';
      }
      // Comes after tabs and newlines have become spaces, so those can break a line too. Inline
      // code passes false, so its spaces neither break nor get dropped.
      cell.breaks = breaks && cell.character == U' ';
    }
    return cells;
  }

  void Append(Cells& out, Cells cells) {
    if (!cells.empty()) {
      // Remembers where the latest text came from, for what has no usable place of its own: line
      // breaks, a link's address, an image's closing bracket. Empty input leaves the old place
      // standing.
      last_place_ = cells.back().from;
    }
    out.insert(out.end(), cells.begin(), cells.end());
  }

  // Walks the inline tree depth first and adds to one list of cells. In the switch, `continue`
  // means the node is done, while `break` leads on to the extension test below.
  void Inlines(cmark_node* parent, Style style, Cells& out) {
    for (cmark_node* node = cmark_node_first_child(parent); node != nullptr;
         node = cmark_node_next(node)) {
      switch (cmark_node_get_type(node)) {
        case CMARK_NODE_TEXT:
          Append(out, LiteralCells(node, AttributeOf(style), true));
          continue;
        case CMARK_NODE_CODE:
          Append(out, LiteralCells(node, style.heading.value_or(theme_.code), false));
          continue;
        case CMARK_NODE_SOFTBREAK:
          // A line end in the source is an ordinary space here, so paragraphs are wrapped afresh
          // to the chosen width.
          out.push_back({.character = U' ',
                         .attribute = AttributeOf(style),
                         .from = last_place_,
                         .breaks = true});
          continue;
        case CMARK_NODE_LINEBREAK:
          // Carries no character to show; WrapCells turns the mark into a new line.
          out.push_back({.from = last_place_, .hard_break = true});
          continue;
        case CMARK_NODE_EMPH: {
          Style inner = style;
          inner.emphasis = true;
          Inlines(node, inner, out);
          continue;
        }
        case CMARK_NODE_STRONG: {
          Style inner = style;
          inner.strong = true;
          Inlines(node, inner, out);
          continue;
        }
        case CMARK_NODE_LINK:
          Link(node, style, out);
          continue;
        case CMARK_NODE_IMAGE: {
          // An image by its description, in brackets.
          const codes::SourcePosition at = StartOf(node);
          Append(out, CellsOf("[", AttributeOf(style), at));
          Inlines(node, style, out);
          Append(out, CellsOf("]", AttributeOf(style), last_place_));
          continue;
        }
        case CMARK_NODE_HTML_INLINE:
          // The text between two inline tags is separate nodes and is still shown; only the tags
          // are dropped.
          notes_.push_back({StartOf(node), "inline HTML '" + std::string(Literal(node)) +
                                               "' is left out: the document shows no HTML"});
          continue;
        default:
          break;
      }
      if (IsExtension(node, "strikethrough")) {
        Style inner = style;
        inner.strikethrough = true;
        Inlines(node, inner, out);
      } else {
        // An unknown inline element shows its contents in the surrounding style.
        Inlines(node, style, out);
      }
    }
  }

  // The link's text, then its address in the address colour; an address that is its own text
  // (an autolink) once.
  void Link(cmark_node* node, const Style& style, Cells& out) {
    const std::string_view url = Url(node);
    const std::string text = PlainText(node);
    // Mail autolinks show the bare address while the URL has "mailto:" in front, so both forms are
    // compared. An empty URL is counted here too, so that no empty "<>" is printed.
    const bool autolink = text == url || "mailto:" + text == url || url.empty();
    // Marks where the link's cells begin, so the recolouring below leaves earlier text alone.
    const size_t start = out.size();
    Inlines(node, style, out);
    if (autolink) {
      // Inside a heading the text keeps the heading's colour, and a link with an empty URL keeps
      // its normal look.
      if (!url.empty() && !style.heading) {
        for (size_t i = start; i < out.size(); ++i) {
          out[i].attribute = theme_.link_address;
        }
      }
      return;
    }
    // Read after the text is laid out, so the space and the whole address point to the end of the
    // link's text.
    const codes::SourcePosition at = last_place_;
    out.push_back({.character = U' ', .attribute = AttributeOf(style), .from = at, .breaks = true});
    // These cells are not marked as breakable, so the address moves to the next line as one word
    // and is split only when longer than a line.
    Cells address =
        CellsOf("<" + std::string(url) + ">", style.heading.value_or(theme_.link_address), at);
    Append(out, std::move(address));
  }

  // Both references must outlive the converter; ConvertMarkdown holds the objects as locals across
  // the call.
  const SourceLines& source_;
  const Theme& theme_;
  int width_;
  // Pointers borrowed from the parser's tree, which must stay alive until Convert returns.
  std::vector<cmark_node*> section_nodes_;
  std::vector<LaidLine> body_;
  std::vector<MarkdownNote> notes_;
  codes::SourcePosition last_place_;
  // The number of lists around the current block, which selects the bullet.
  int list_depth_ = 0;
};

}  // namespace

// Checks both options before any parsing, so a wrong theme or width returns an error that names
// the allowed values.
Result<MarkdownDocument> ConvertMarkdown(std::span<const uint8_t> source,
                                         const MarkdownOptions& options) {
  const std::optional<Theme> theme = FindTheme(options.theme);
  if (!theme) {
    std::string names;
    for (std::string_view name : ThemeNames()) {
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return Error{"there is no theme '" + options.theme + "' (themes: " + names + ")"};
  }
  // Both limits are themselves allowed.
  if (options.width < kMinWidth || options.width > kMaxWidth) {
    return Error{"the width " + std::to_string(options.width) + " is outside " +
                 std::to_string(kMinWidth) + ".." + std::to_string(kMaxWidth)};
  }
  // Must run before the extensions are looked up by name below, as they are not found until
  // registered.
  cmark_gfm_core_extensions_ensure_registered();
  // Bytes that are not valid UTF-8 are replaced during parsing, so the literals laid out later are
  // valid.
  const std::unique_ptr<cmark_parser, ParserDeleter> parser(
      cmark_parser_new(CMARK_OPT_SOURCEPOS | CMARK_OPT_VALIDATE_UTF8));
  for (const char* name : {"table", "strikethrough"}) {
    // Extensions take part in the parsing itself, so they are attached before any text is fed.
    cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
  }
  cmark_parser_feed(parser.get(), reinterpret_cast<const char*>(source.data()), source.size());
  // Finishing hands the tree to the caller, hence an owner separate from the parser's.
  const std::unique_ptr<cmark_node, NodeDeleter> document(cmark_parser_finish(parser.get()));
  // Built from the same bytes the parser read, so that the line numbers in the nodes match.
  const SourceLines lines(source);
  return Converter(lines, *theme, options.width).Convert(document.get());
}

}  // namespace docshow::markdown
