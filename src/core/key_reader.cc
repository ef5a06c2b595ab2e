#include "core/key_reader.h"

#include "platform/interrupt_vectors.h"

namespace docshow::core {

CommandKey ReadCommandKey(platform::Pc& pc, image::ProgramSegment segment) {
  for (;;) {
    const platform::Key key = pc.ReadKey();
    // Any key read means the reader is in control again: a new chain of restarts may begin.
    segment.ResetRestartWatch();
    if (key.character == 'S' || key.character == 's') {
      segment.SetDirectVideo(static_cast<uint8_t>(segment.DirectVideo() ^ 1));
      continue;
    }
    // The scan code alone decides, so a key counts with Shift, Ctrl or Alt, and the keypad keys
    // that report the cursor keys' scan codes count as those keys.
    for (uint8_t p = 0; p < image::kScanCodeTableSize; ++p) {
      if (segment.Byte(static_cast<uint16_t>(image::kScanCodeTable + p)) == key.scan) {
        return {static_cast<image::CommandIndex>(p + 1), 0};
      }
    }
    if (key.scan >= image::kScanF1 && key.scan <= image::kScanF10) {
      const auto n = static_cast<uint8_t>(key.scan - image::kScanF1 + 1);
      return {image::CommandIndex::kLabelJump, static_cast<uint8_t>(n == 10 ? '0' : '0' + n)};
    }
  }
}

bool ReadsCommandKey(uint8_t previous_vector, uint8_t vector, const platform::Registers& regs) {
  return vector == platform::kKeyboardService && regs.ah() == platform::kReadKeyFunction &&
         previous_vector == platform::kVideoService;
}

}  // namespace docshow::core
