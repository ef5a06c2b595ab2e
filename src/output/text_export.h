// The T key: writes the whole document text to a file or a DOS device.
#pragma once

#include "flow/flow.h"
#include "image/segment.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace docshow::output {

class TextExport {
 public:
  TextExport(platform::Pc& pc, image::ProgramSegment segment, screen::Screen& screen)
      : pc_(pc), segment_(segment), screen_(screen) {}

  // Prompts for a name in the text area and writes the TextLength bytes of the text, as the
  // image stores them, to the file or device of that name; full redraw. A prompt left with Esc,
  // or a name that can be neither created nor opened, writes nothing and reports nothing.
  flow::Next Run();

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
  screen::Screen& screen_;
};

}  // namespace docshow::output
