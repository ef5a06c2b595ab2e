// VideoOutput: where document text, the title bar and the status line reach the screen, either
// through the BIOS or straight into video memory in step with the display's retrace. DirectVideo
// decides on every call.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "platform/pc.h"

namespace docshow::screen {

class VideoOutput {
 public:
  VideoOutput(platform::Pc& pc, image::ProgramSegment segment) : pc_(pc), segment_(segment) {}

  // BIOS output moves the hardware cursor; direct output only records the cell in VideoCell.
  void SetCursor(uint8_t row, uint8_t column);
  // Writes one cell at the cursor (BIOS) or at VideoCell (direct); neither advances.
  void WriteChar(uint8_t character, uint8_t attribute);

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
};

}  // namespace docshow::screen
