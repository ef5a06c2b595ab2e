// How a PC text attribute looks on a terminal.
#pragma once

#include <cstdint>

#include "hosts/pc_display/palette.h"

namespace docshow::hosts {

// What the terminal can show.
enum class ColourDepth : uint8_t {
  kNone,     // no colours: bold, underline, blink and reverse only
  kEight,    // eight colours; the bright foregrounds as bold
  kSixteen,  // sixteen colours: the bright foregrounds as colours 8-15
  kDirect,   // any colour: the sixteen as the PC shows them (brown, not the theme's yellow)
};

// The PC's display: a colour adapter (modes 2 and 3) or the monochrome one (mode 7).
enum class Display : uint8_t { kColour, kMonochrome };

// Colours are the terminal's numbers (ANSI order: 0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white, 8-15 their bright forms); they mean nothing with ColourDepth::kNone.
struct CellStyle {
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  // The character is not shown (the monochrome display's blank attributes, or text in its own
  // background colour): the cell shows as a space.
  bool hidden = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The terminal number of PC colour 0-15 (the PC counts blue as 1 and red as 4). The exchange of
// blue and red is its own inverse: it also gives the PC number of a terminal colour, whose look
// is then PcColour(TerminalColour(terminal_colour)) (palette.h).
uint8_t TerminalColour(uint8_t pc_colour);

// The style of `attribute`. On the colour display bits 0-3 are the foreground, 4-6 the background
// and 7 blink. The monochrome display decodes it as the MDA does: foreground and background 0 is
// blank, background 7 with foreground 0 is reverse, foreground 1 is underlined, all else is normal;
// bit 3 is intensity and bit 7 blink. A colour display on a terminal without colours is shown as
// the monochrome one would show it.
CellStyle StyleForAttribute(uint8_t attribute, Display display, ColourDepth depth);

}  // namespace docshow::hosts
