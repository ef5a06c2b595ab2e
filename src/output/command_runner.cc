#include "output/command_runner.h"

#include <string_view>

#include "image/coding.h"
#include "output/environment.h"
#include "screen/screen.h"

namespace docshow::output {
namespace {

using image::kCr;
constexpr uint8_t kOpenBrace = '{';
constexpr uint8_t kCloseBrace = '}';
constexpr std::string_view kTailPrefix = "/C ";
constexpr uint16_t kTailText = image::kCommandTail + 1;

constexpr platform::Window kWholeScreen{screen::kTitleRow, 0, screen::kStatusRow,
                                        screen::kColumns - 1};

// The segment words of ExecParameterBlock: command tail, first and second FCB.
constexpr uint16_t kExecSegmentWords[] = {
    image::kExecParameterBlock + 4,
    image::kExecParameterBlock + 8,
    image::kExecParameterBlock + 12,
};

}  // namespace

void CommandRunner::RunCommand(uint16_t position) {
  // Give back what DOS allotted beyond the image, so that the interpreter has room to load. The
  // size is the same on every run; whether DOS agrees is not looked at.
  const uint32_t paragraphs = (segment_.ImageEnd() + 15) / 16;
  pc_.ResizeMemory(pc_.program_segment(), static_cast<uint16_t>(paragraphs));
  for (size_t k = 0; k < kTailPrefix.size(); ++k) {
    segment_.SetByte(static_cast<uint16_t>(kTailText + k), static_cast<uint8_t>(kTailPrefix[k]));
  }
  if (segment_.Byte(position) != kOpenBrace) {
    return;
  }
  // A command cut to fit could do something the document did not ask for, so a long one is not
  // run at all.
  const bool fits = FillCommandTail(static_cast<uint16_t>(position + 1));

  pc_.ScrollDown(0, kWholeScreen, image::kCommandScreenAttribute);
  // Through the BIOS in both output modes, so that the command's output starts at the top left.
  pc_.SetCursor(0, 0);
  for (uint16_t word : kExecSegmentWords) {
    segment_.SetWord(word, pc_.program_segment());
  }
  const uint16_t environment = segment_.Word(image::kPspEnvironmentSegment);
  const std::optional<uint16_t> comspec =
      FindEnvironmentValue(pc_.machine().memory().Segment(environment), "COMSPEC");
  if (fits && comspec) {
    // The path is used where it stands in the environment block.
    pc_.Execute(environment, *comspec, image::kExecParameterBlock);
  }
  pc_.DisplayString(image::kContinueMessage);
  // Whatever the key, Esc included, it only continues. It answers the message and does not hand
  // control back to the reader, so the chain of restarts goes on under the same watch: an X that
  // the GoToTop after it draws again is then found to come round instead of running after every
  // key.
  pc_.ReadKey();
}

bool CommandRunner::FillCommandTail(uint16_t argument) {
  int length = 0;
  for (;;) {
    const uint8_t byte = segment_.Byte(static_cast<uint16_t>(argument + length));
    if (byte == kCloseBrace || byte == kCr) {
      break;
    }
    if (length == image::kMaxCommandLength) {
      return false;
    }
    ++length;
  }
  const auto prefix = static_cast<uint16_t>(kTailPrefix.size());
  for (int k = 0; k < length; ++k) {
    segment_.SetByte(static_cast<uint16_t>(kTailText + prefix + k),
                     segment_.Byte(static_cast<uint16_t>(argument + k)));
  }
  segment_.SetByte(static_cast<uint16_t>(kTailText + prefix + length), kCr);
  segment_.SetByte(image::kCommandTail, static_cast<uint8_t>(prefix + length));
  return true;
}

}  // namespace docshow::output
