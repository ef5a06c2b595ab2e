#include "screen/screen.h"

#include "image/coding.h"
#include "platform/interrupt_vectors.h"

namespace docshow::screen {
namespace {

using image::kCr;
using image::kLf;
constexpr uint8_t kTilde = '~';

// Writes `value` as `places` ASCII digits ending at `units`, units first by repeated division by
// 10; digits beyond the places are dropped (Row 10000 reads 0000).
void WriteDigits(image::ProgramSegment& segment, uint16_t units, int places, uint16_t value) {
  for (int k = 0; k < places; ++k) {
    segment.SetByte(static_cast<uint16_t>(units - k), static_cast<uint8_t>('0' + value % 10));
    value = static_cast<uint16_t>(value / 10);
  }
}

}  // namespace

bool StartsFullRedraw(uint8_t vector, const platform::Registers& regs) {
  // Pc::ScrollDown's call: the video service, scrolling down, the window in CH CL DH DL.
  return vector == platform::kVideoService && regs.ah() == platform::kScrollDownFunction &&
         regs.al() == 0 && regs.ch() == kTextAreaWindow.top && regs.cl() == kTextAreaWindow.left &&
         regs.dh() == kTextAreaWindow.bottom && regs.dl() == kTextAreaWindow.right;
}

void Screen::ClearTextArea() {
  pc_.ScrollDown(0, kTextAreaWindow, segment_.CurrentAttribute());
  DrawTitleBar();
}

void Screen::DrawTitleBar() {
  video_.SetCursor(kTitleRow, 0);
  for (uint8_t k = 0; k < kColumns; ++k) {
    video_.WriteChar(segment_.Byte(static_cast<uint16_t>(image::kTitleField + k)),
                     image::kBarAttribute);
    video_.SetCursor(kTitleRow, static_cast<uint8_t>(k + 1));
  }
}

void Screen::UpdateStatusLine() {
  WriteDigits(segment_, image::kStatusTemplate + image::kStatusRowDigits + 3, 4,
              static_cast<uint16_t>(segment_.TopLine() + 1));
  WriteDigits(segment_, image::kStatusTemplate + image::kStatusColDigits + 2, 3,
              static_cast<uint16_t>(segment_.LeftOffset() + 1));
  DrawStatusLine();
}

void Screen::DrawStatusLine() {
  // The hardware cursor goes to the last text row whatever the output path, so that with direct
  // output the viewer waits with the cursor there.
  pc_.SetCursor(kLastTextRow, 0);
  for (uint8_t c = 0; c < kColumns; ++c) {
    video_.SetCursor(kStatusRow, c);
    video_.WriteChar(segment_.Byte(static_cast<uint16_t>(image::kStatusTemplate + c)),
                     image::kBarAttribute);
  }
}

Takeover Screen::DrawTextArea() {
  // Signed, as TopLine is: a view past the end draws nothing.
  int16_t line = segment_.TopLine();
  for (uint8_t row = kFirstTextRow; row <= kLastTextRow; ++row) {
    if (!(static_cast<int16_t>(line + 1) < static_cast<int16_t>(segment_.LineTableCount()))) {
      return std::nullopt;
    }
    if (Takeover takeover = DrawDocumentLine(static_cast<uint16_t>(line), row)) {
      return takeover;
    }
    ++line;
  }
  return std::nullopt;
}

Takeover Screen::DrawDocumentLine(uint16_t line, uint8_t row) {
  segment_.SetDrawRow(row);
  uint16_t position = segment_.LineStart(line);
  // The skipped bytes are taken raw: codes among them have no effect.
  for (int16_t skipped = 0; skipped < segment_.LeftOffset(); ++skipped) {
    const uint8_t byte = segment_.Byte(position++);
    if (byte == kCr || byte == kLf) {
      return std::nullopt;
    }
  }
  return LineRenderer(position);
}

Takeover Screen::LineRenderer(uint16_t position) {
  if (segment_.QuitRequest() != 0) {
    return std::nullopt;
  }
  const auto row = static_cast<uint8_t>(segment_.DrawRow());
  uint8_t column = 0;
  for (;;) {
    video_.SetCursor(row, column);
    uint8_t byte = segment_.Byte(position++);
    if (byte == kCr || byte == kLf) {
      return std::nullopt;
    }
    if (byte == kTilde && codes_ != nullptr) {
      const InlineResult result = codes_->InterpretInlineCode(position);
      if (result.takeover) {
        return result.takeover;
      }
      if (result.effect == InlineEffect::kTakeNextByte) {
        continue;
      }
    }
    if (segment_.HiddenText() == 0) {
      video_.WriteChar(byte, segment_.CurrentAttribute());
    }
    if (++column == kColumns) {
      return std::nullopt;
    }
  }
}

void Screen::ScrollTextAreaUp() { pc_.ScrollUp(1, kTextAreaWindow, segment_.CurrentAttribute()); }

void Screen::ScrollTextAreaDown() {
  pc_.ScrollDown(1, kTextAreaWindow, segment_.CurrentAttribute());
}

}  // namespace docshow::screen
