/*
 * Carries text through three stages: CellsOf decodes UTF-8 into coloured cells, WrapCells arranges
 * cells into lines behind their prefixes, and EmitLine writes a line out as text with colour
 * codes. Each cell holds its source place all the way, so the written text can be traced back
 * character by character. Wrapping relies on the break flags in the cells, which CellsOf leaves
 * unset and its callers set where wanted.
 */
#include "hosts/markdown/laid_lines.h"

#include <span>

#include "image/cp437.h"
#include "image/utf8.h"

namespace docshow::markdown {
namespace {

// Builds lines with the last one in lines_ still open. The constructor opens the first line at
// once, so lines_.back() exists for all the other methods.
class Wrapper {
 public:
  Wrapper(const Cells& first, const Cells& rest, int width, codes::SourcePosition from)
      : rest_(rest), width_(width), from_(from) {
    Start(first);
  }

  // A word (never empty) and the spaces that stood before it.
  void Add(std::span<const Cell> spaces, std::span<const Cell> word) {
    // With a width of 10 and "hello" on the line, a space and "world" would need 11 columns, so a
    // new line starts and the space is dropped by the test below.
    if (!empty_ && Column() + Width(spaces) + Width(word) > width_) {
      Start(rest_);
    }
    if (!empty_) {
      Append(spaces);
    }
    // Only a word longer than a whole line still overflows here: it is broken where the line
    // ends.
    while (Column() + Width(word) > width_ && Column() < width_) {
      const auto fits = static_cast<size_t>(width_ - Column());
      Append(word.first(fits));
      word = word.subspan(fits);
      Start(rest_);
    }
    Append(word);
  }
  // Two breaks in a row leave a line with just its prefix between them.
  void Break() { Start(rest_); }
  // Moves the lines out, so it can be called only on a wrapper that is being given up.
  std::vector<LaidLine> Lines() && { return std::move(lines_); }

 private:
  int Column() const { return Width(lines_.back().cells); }
  void Start(const Cells& prefix) {
    lines_.push_back({prefix, from_, std::nullopt});
    empty_ = true;
  }
  void Append(std::span<const Cell> cells) {
    if (cells.empty()) {
      return;
    }
    // The first text on a line replaces the line's provisional place; this has to be tested before
    // empty_ is cleared.
    if (empty_) {
      lines_.back().from = cells.front().from;
    }
    lines_.back().cells.insert(lines_.back().cells.end(), cells.begin(), cells.end());
    empty_ = false;
  }

  // A reference, so the caller's prefix must outlive the wrapper.
  const Cells& rest_;
  int width_;
  codes::SourcePosition from_;
  std::vector<LaidLine> lines_;
  bool empty_ = true;  // nothing but the prefix on the last line yet
};

void AppendAttribute(uint8_t attribute, codes::SourcePosition at, EmittedLine& out) {
  const std::string code = ColourCode(attribute);
  out.text += code;
  // One place for each character of the code, so that text and places stay in step.
  out.places.insert(out.places.end(), code.size(), at);
}

}  // namespace

std::string ColourCode(uint8_t attribute) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The shift and the mask each give 0 to 15, so both indexes stay inside the table.
  return {'~', kHex[attribute >> 4], kHex[attribute & 0xF]};
}

std::vector<LaidLine> WrapCells(const Cells& text, const Cells& first, const Cells& rest, int width,
                                codes::SourcePosition from) {
  Wrapper wrapper(first, rest, width, from);
  const std::span<const Cell> cells(text);
  size_t i = 0;
  // Each round takes a run of breaking spaces and the word after it: "a  b" becomes Add(none, "a")
  // and then Add(two spaces, "b"). The spaces are handed over with the word because only then is
  // it known whether they are kept.
  while (i < cells.size()) {
    if (cells[i].hard_break) {
      wrapper.Break();
      ++i;
      continue;
    }
    size_t word = i;
    while (word < cells.size() && cells[word].breaks) {
      ++word;
    }
    size_t end = word;
    while (end < cells.size() && !cells[end].breaks && !cells[end].hard_break) {
      ++end;
    }
    if (end == word) {
      i = end;  // spaces before a break or the end are dropped
      continue;
    }
    wrapper.Add(cells.subspan(i, word - i), cells.subspan(word, end - word));
    i = end;
  }
  return std::move(wrapper).Lines();
}

Cells CellsOf(std::string_view text, uint8_t attribute, codes::SourcePosition from) {
  Cells cells;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size();) {
    char32_t character = bytes[i];
    size_t length = 1;
    if (bytes[i] >= 0x80) {
      const image::Utf8Decoding decoded = image::DecodeUtf8({bytes + i, text.size() - i});
      // Bytes that do not decode become one replacement character, and the scan moves on by the
      // length the decoder reports.
      character =
          decoded.status == image::Utf8Decoding::Status::kDecoded ? decoded.code_point : U'\uFFFD';
      length = decoded.length;
    }
    cells.push_back({.character = character, .attribute = attribute, .from = from});
    i += length;
  }
  return cells;
}

EmittedLine EmitLine(const LaidLine& line, uint8_t body) {
  EmittedLine out;
  if (line.label) {
    out.text += {'~', '#', static_cast<char>('0' + *line.label)};
    out.places.insert(out.places.end(), 3, line.from);
  }
  if (!line.cells.empty()) {
    uint8_t current = line.cells.front().attribute;
    AppendAttribute(current, line.cells.front().from, out);
    for (const Cell& cell : line.cells) {
      // A code is written only where the colour changes, and takes the place of the cell it
      // colours.
      if (cell.attribute != current) {
        current = cell.attribute;
        AppendAttribute(current, cell.from, out);
      }
      if (cell.character == U'~') {
        // The doubled tilde is two characters in the text, so it needs a second place as well.
        out.text += '~';
        out.places.push_back(cell.from);
      }
      image::AppendUtf8(cell.character, out.text);
      out.places.push_back(cell.from);
    }
    if (current != body) {
      AppendAttribute(body, line.cells.back().from, out);
    }
  }
  // The place for the line's end. A single "a" in the body colour makes 4 characters, "~", two
  // digits and "a", and 5 places.
  out.places.push_back(out.places.empty() ? line.from : out.places.back());
  return out;
}

}  // namespace docshow::markdown
