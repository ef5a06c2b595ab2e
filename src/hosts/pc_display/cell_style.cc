#include "hosts/pc_display/cell_style.h"

#include <array>

namespace docshow::hosts {
namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 7;
constexpr uint8_t kBrightWhite = 15;

constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kBlinkBit = 0x80;

// Light grey on black, as a monochrome monitor's phosphor looks against its dark glass.
CellStyle MonochromeStyle(uint8_t attribute, ColourDepth depth) {
  const uint8_t foreground = attribute & 0x07;
  const uint8_t background = (attribute >> 4) & 0x07;
  const bool intense = (attribute & kIntensityBit) != 0;
  CellStyle style;
  style.blink = (attribute & kBlinkBit) != 0;
  if (foreground == 0 && background == 0) {
    style.hidden = true;
    style.blink = false;
    return style;
  }
  if (foreground == 0 && background == 7) {
    if (depth == ColourDepth::kNone) {
      style.reverse = true;
    } else {
      style.foreground = kBlack;
      style.background = kWhite;
    }
    return style;
  }
  style.underline = foreground == 1;
  if (intense) {
    if (depth >= ColourDepth::kSixteen) {
      style.foreground = kBrightWhite;
    } else {
      style.bold = true;
    }
  }
  return style;
}

}  // namespace

uint8_t TerminalColour(uint8_t pc_colour) {
  static constexpr std::array<uint8_t, 8> kFromPc = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<uint8_t>(kFromPc[pc_colour & 0x07] | (pc_colour & 0x08));
}

CellStyle StyleForAttribute(uint8_t attribute, Display display, ColourDepth depth) {
  if (display == Display::kMonochrome || depth == ColourDepth::kNone) {
    return MonochromeStyle(attribute, depth);
  }
  CellStyle style;
  style.foreground = TerminalColour(attribute & 0x0F);
  style.background = TerminalColour((attribute >> 4) & 0x07);
  style.blink = (attribute & kBlinkBit) != 0;
  if (depth == ColourDepth::kEight && style.foreground >= 8) {
    style.foreground = static_cast<uint8_t>(style.foreground - 8);
    style.bold = true;
  }
  if (style.foreground == style.background && !style.bold) {
    // Text in its own background colour cannot be seen; the cell shows as a blank so that
    // black on black needs no colour pair of its own.
    style.foreground = kWhite;
    style.blink = false;
    style.hidden = true;
  }
  return style;
}

}  // namespace docshow::hosts
