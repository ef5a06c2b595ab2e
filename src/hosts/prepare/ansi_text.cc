/*
 * Turns document text into terminal lines by replaying its codes. Each line is scanned into two
 * lists, the codes and the positions of the characters that show; before a character is written,
 * the codes in front of it are applied to the current colour and hidden state. Both states run on
 * from line to line, while the terminal's own colour is reset at the end of each line that has
 * characters.
 */
#include "hosts/prepare/ansi_text.h"

#include <vector>

#include "hosts/codes/document_codes.h"
#include "hosts/pc_display/cell_style.h"
#include "image/cp437.h"

namespace docshow::prepare {
namespace {

constexpr uint8_t kInitialAttribute = 0x1F;
constexpr char kReset[] = "\x1B[0m";

// The ANSI colour number of a PC colour (0..7) as the digit an SGR parameter ends with.
char AnsiDigit(unsigned pc) {
  // PC colours and ANSI colours number blue and red the other way round: PC blue, 1, gives '4',
  // and PC red, 4, gives '1'.
  return static_cast<char>('0' + hosts::TerminalColour(static_cast<uint8_t>(pc & 7)));
}

// The leading 0 clears bold and blink left by an earlier colour. 0x9F has both bits set, with
// white on blue, and gives 0;1;5;37;44.
void PutSgr(uint8_t attribute, std::string& out) {
  out += "\x1B[0;";
  if ((attribute & 0x08) != 0) {
    out += "1;";
  }
  if ((attribute & 0x80) != 0) {
    out += "5;";
  }
  out += '3';
  out += AnsiDigit(attribute & 7u);
  out += ";4";
  out += AnsiDigit((attribute >> 4) & 7u);
  out += 'm';
}

uint8_t HexValue(uint8_t digit) {
  // Takes hex digits only. Setting bit 0x20 makes a letter lower case, so 'F' and 'f' both give
  // 15.
  return static_cast<uint8_t>(digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
}

}  // namespace

std::string ToAnsiText(std::span<const uint8_t> document_text) {
  uint8_t attribute = kInitialAttribute;
  bool hidden = false;
  std::string out;
  const std::vector<std::span<const uint8_t>> lines = codes::SplitLines(document_text);
  for (size_t index = 0; index < lines.size(); ++index) {
    const std::span<const uint8_t> line = lines[index];
    const codes::ScannedLine scanned = codes::ScanLine(line, index);
    // Codes and characters in the order the viewer reads them.
    size_t next_code = 0;
    // The reset that ended the line before took the colour away, so the first character needs an
    // SGR even if the attribute is unchanged.
    bool coloured = false;  // whether this line has had its SGR
    uint8_t shown = attribute;
    // `next_code` only moves forward, so a code is applied once, however often this is called for
    // the line.
    const auto apply_codes_before = [&](size_t byte) {
      for (; next_code < scanned.codes.size() && scanned.codes[next_code].column < byte;
           ++next_code) {
        const codes::DocumentCode& code = scanned.codes[next_code];
        if (code.kind == codes::CodeKind::kColour) {
          attribute = static_cast<uint8_t>(HexValue(line[code.column + 1]) << 4 |
                                           HexValue(line[code.column + 2]));
        } else if (code.kind == codes::CodeKind::kCommand && (code.key == 'O' || code.key == 'N')) {
          hidden = code.key == 'O';
        }
      }
    };
    for (const size_t byte : scanned.character_bytes) {
      apply_codes_before(byte);
      if (!coloured || shown != attribute) {
        PutSgr(attribute, out);
        shown = attribute;
        coloured = true;
      }
      // A hidden character still takes its place as a space, which keeps the text after it in its
      // column.
      image::AppendUtf8(hidden ? U' ' : image::Cp437ToUnicode(line[byte]), out);
    }
    // Codes behind the last character, or on a line with none, still count for the lines below.
    apply_codes_before(line.size() + 1);
    if (coloured) {
      out += kReset;
    }
    out += '\n';
  }
  return out;
}

}  // namespace docshow::prepare
