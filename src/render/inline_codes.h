// The inline codes of the document text: a tilde and the one or two bytes after it, read while a
// line is drawn. Colour codes, invisible labels, a literal tilde or brace, and "~/" handing over
// to the embedded commands.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "render/embedded_commands.h"
#include "screen/screen.h"

namespace docshow::render {

// '0'..'9', 'A'..'F', 'a'..'f'; nothing else, none of 80h..FFh.
bool IsHexDigit(uint8_t byte);

class InlineCodes : public screen::InlineCodeReader {
 public:
  InlineCodes(image::ProgramSegment segment, EmbeddedCommands& commands)
      : segment_(segment), commands_(commands) {}

  screen::InlineResult InterpretInlineCode(uint16_t& position) override;

  // If the bytes at `position` and after it are both hex digits, consumes them and sets
  // CurrentAttribute; otherwise consumes and changes nothing.
  void ParseColourCode(uint16_t& position);

  // A complete colour code at the very start of the text sets CurrentAttribute; run before the
  // full redraw at start-up and by every GoToTop.
  void ApplyLeadingColour();

 private:
  image::ProgramSegment segment_;
  EmbeddedCommands& commands_;
};

}  // namespace docshow::render
