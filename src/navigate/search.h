// Moving the view to a place chosen by content or by number: the label jump (F1-F10 and the label
// requests of the text), Find, Continue, goto line, and the text search they share. Every command
// changes at most TopLine and LeftOffset and ends in the full redraw, found or not; none of them
// brings TopLine back into the last page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "flow/flow.h"
#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::navigate {

class Search {
 public:
  Search(platform::Pc& pc, image::ProgramSegment segment) : pc_(pc), segment_(segment) {}

  // Jumps to the next label "~#" `name` ('0'..'9') after byte LeftOffset of the top line: the
  // label's line becomes TopLine and its tilde's byte in that line LeftOffset.
  flow::Next LabelJump(uint8_t name);
  // The F key: the "Enter string:" prompt on row 24, then TextSearch on Enter with an entry.
  flow::Next Find();
  // The C key: SearchField as it stands, SearchLength as the last TextSearch left it, from the
  // line after TopLine; the line found becomes TopLine, LeftOffset 0.
  flow::Next ContinueSearch();
  // The N key: the "Enter line number:" prompt on row 24; line n becomes TopLine (n = 0 and 1
  // both give the first line), a refused entry or one past the last line changes nothing.
  flow::Next GotoLine();
  // FindText(TopLine, LeftOffset + 1); the line found becomes TopLine, LeftOffset 0.
  flow::Next TextSearch();

  // Measures SearchLength and upper-cases SearchField as TextSearch does, then runs the three
  // passes from line `first_line`, byte `start_byte` in it: the line found, or nullopt. Changes
  // neither TopLine nor LeftOffset.
  std::optional<int16_t> FindText(int16_t first_line, int16_t start_byte);

 private:
  // Writes a prompt of the image on row 24 through the teletype, sets the cursor on the cell of
  // the field's slot 0 and edits the field: true for Enter with a non-empty entry.
  bool Ask(uint16_t prompt, uint16_t field, uint8_t field_column);
  // The three passes with the text scanner, SearchField and SearchLength as they stand: the line
  // found, or nullopt.
  std::optional<int16_t> ScanForText(int16_t first_line, int16_t start_byte);
  // The same, read from the text each time.
  std::optional<int16_t> ScanPassesForText(int16_t first_line, int16_t start_byte);
  // The byte LeftOffset + 1, where the label jump and the text search begin in the top line.
  int16_t ByteAfterLeftOffset() const { return static_cast<int16_t>(segment_.LeftOffset() + 1); }
  // A line found by a text search goes to the top of the screen at the left edge.
  flow::Next ShowFoundLine(std::optional<int16_t> line);

  platform::Pc& pc_;
  image::ProgramSegment segment_;
  // What each search found, by where it began and the characters it compared. The text and its
  // LineTable are only ever read, so the same search always finds the same line; a chain of
  // search commands that goes round (every restart a search of most of the text) then costs
  // one reading of the text for each of its searches, however often the chain comes round.
  std::unordered_map<std::string, std::optional<int16_t>> found_;
};

}  // namespace docshow::navigate
