#include "render/inline_codes.h"

namespace docshow::render {
namespace {

using screen::InlineEffect;
using screen::InlineResult;

// The outcomes of the codes that never take control.
const InlineResult kPlaceTilde{InlineEffect::kPlaceTilde, std::nullopt};
const InlineResult kTakeNextByte{InlineEffect::kTakeNextByte, std::nullopt};

uint8_t HexValue(uint8_t byte) {
  if (byte <= '9') {
    return static_cast<uint8_t>(byte - '0');
  }
  return static_cast<uint8_t>((byte | 0x20) - 'a' + 10);
}

}  // namespace

bool IsHexDigit(uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
         (byte >= 'a' && byte <= 'f');
}

screen::InlineResult InlineCodes::InterpretInlineCode(uint16_t& position) {
  const uint8_t next = segment_.Byte(position);
  switch (next) {
    case '~':
      ++position;
      return kPlaceTilde;
    case '{':
      // The tilde only escapes the brace, which is then placed as an ordinary character.
      return kTakeNextByte;
    case '/':
      ++position;
      return {InlineEffect::kTakeNextByte, commands_.RunEmbeddedCommand(position)};
    case '#':
      // A label: its name byte is consumed whatever it is, even the line's CR.
      position = static_cast<uint16_t>(position + 2);
      return kTakeNextByte;
    default:
      break;
  }
  if (IsHexDigit(next)) {
    // With a second digit this is a colour code; without one only the tilde is dropped and the
    // digit is read next as an ordinary byte.
    ParseColourCode(position);
    return kTakeNextByte;
  }
  return kPlaceTilde;
}

void InlineCodes::ParseColourCode(uint16_t& position) {
  const uint8_t high = segment_.Byte(position);
  const uint8_t low = segment_.Byte(static_cast<uint16_t>(position + 1));
  if (!IsHexDigit(high) || !IsHexDigit(low)) {
    return;
  }
  segment_.SetCurrentAttribute(static_cast<uint8_t>(HexValue(high) << 4 | HexValue(low)));
  position = static_cast<uint16_t>(position + 2);
}

void InlineCodes::ApplyLeadingColour() {
  // Only the first byte of the text is looked at: for an empty text that is the LineTable, whose
  // first byte (68h) is no tilde.
  if (segment_.Byte(image::kTextStart) != '~') {
    return;
  }
  uint16_t position = image::kTextStart + 1;
  ParseColourCode(position);
}

}  // namespace docshow::render
