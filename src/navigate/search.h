// Moving the view to a place chosen by content or by number: the label jump (F1-F10 and the label
// requests of the text), Find, Continue, goto line, and the text search they share.
#pragma once

#include <cstdint>
#include <optional>

#include "core/flow/flow.h"
#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::navigate {

class Search {
 public:
  Search(platform::Pc& pc, image::ProgramSegment segment) : pc_(pc), segment_(segment) {}

  // Jumps to the next label "~#" `name` ('0'..'9'); full redraw, found or not.
  core::Next LabelJump(uint8_t name);
  // The F key: prompt on row 24, then TextSearch.
  core::Next Find();
  // The C key: the last search again, from the line after TopLine.
  core::Next ContinueSearch();
  // The N key: prompt on row 24 for a line number.
  core::Next GotoLine();
  // Upper-cases SearchField, measures SearchLength and searches from TopLine; full redraw.
  core::Next TextSearch();

  // The three passes over the lines for SearchField as TextSearch leaves it, from line `first`
  // and byte `start` in it: the line found, or nullopt. Used by the text's own search command.
  std::optional<int16_t> FindText(int16_t first, int16_t start);

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
};

}  // namespace docshow::navigate
