// The screen's three regions: the title bar on row 0, the text area on rows 1-23 and the status
// line on row 24, and the drawing of document lines into the text area.
#pragma once

#include <cstdint>
#include <optional>

#include "flow/flow.h"
#include "image/layout.h"
#include "image/segment.h"
#include "platform/pc.h"
#include "platform/registers.h"
#include "screen/video_output.h"

namespace docshow::screen {

using image::kColumns;
using image::kFirstTextRow;
using image::kLastTextRow;
using image::kStatusRow;
using image::kTextRows;
using image::kTitleRow;
inline constexpr platform::Window kTextAreaWindow{kFirstTextRow, 0, kLastTextRow, kColumns - 1};

// What LineRenderer does after a tilde whose code left the drawing going on.
enum class InlineEffect : uint8_t {
  kPlaceTilde,    // place a '~' as an ordinary character
  kTakeNextByte,  // the code takes no column: take the next byte for the same column
};

// What InterpretInlineCode tells LineRenderer after a tilde.
struct InlineResult {
  InlineEffect effect = InlineEffect::kTakeNextByte;
  // Set when an embedded command has taken control: stop drawing at once, `effect` aside.
  flow::Takeover takeover;
};

// Reads the inline code behind a tilde; implemented by the document renderer.
class InlineCodeReader {
 public:
  virtual ~InlineCodeReader() = default;
  // `position` is at the byte after the tilde and is left after what the code consumed.
  virtual InlineResult InterpretInlineCode(uint16_t& position) = 0;
};

using flow::Takeover;

// Whether the interrupt call `vector` with `regs`, as a Machine trace sees it, is the one that
// starts a full redraw: ClearTextArea's blanking of the text area through the BIOS (INT 10h
// function 07h with a line count of 0 over rows 1-23). Watchers of a run (view --watch, lint's
// restart check, tests) know the display cycle by it.
bool StartsFullRedraw(uint8_t vector, const platform::Registers& regs);

class Screen {
 public:
  Screen(platform::Pc& pc, image::ProgramSegment segment)
      : pc_(pc), segment_(segment), video_(pc, segment) {}

  // The inline codes are read by a subsystem above this one; it is wired in after construction.
  void set_inline_codes(InlineCodeReader* codes) { codes_ = codes; }

  VideoOutput& video() { return video_; }

  // Blanks rows 1-23 in CurrentAttribute through the BIOS, then draws the title bar.
  void ClearTextArea();
  // The 80 shown bytes of TitleField on row 0 in 70h.
  void DrawTitleBar();
  // Writes the Row and Col digits into StatusTemplate, then draws the status line.
  void UpdateStatusLine();
  // StatusTemplate on row 24 in 70h, as it stands.
  void DrawStatusLine();
  // Document lines from TopLine on rows 1-23; rows past the last line stay as they are.
  Takeover DrawTextArea();
  // Line `line` on `row`: LeftOffset bytes skipped raw, then the rest rendered.
  Takeover DrawDocumentLine(uint16_t line, uint8_t row);
  // Renders from text position `position` onto DrawRow, reading inline codes.
  Takeover LineRenderer(uint16_t position);
  // One-line scrolls of the text area, the new row blank in CurrentAttribute.
  void ScrollTextAreaUp();
  void ScrollTextAreaDown();

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
  VideoOutput video_;
  InlineCodeReader* codes_ = nullptr;
};

}  // namespace docshow::screen
