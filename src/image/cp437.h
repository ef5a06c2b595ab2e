// The PC character set (code page 437) and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace docshow::image {

// The glyph the PC shows for a byte, control codes included (1 is a smiley, 0x0D a note, 0x7F a
// house). Byte 0 shows as a blank and maps to U+0020.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is `code_point`, for preparing text written in Unicode. ASCII (its control
// characters included) maps to itself; the glyphs of the control codes are not mapped back (a
// text's control characters are taken as they are before this is asked). A few look-alikes that
// Unicode keeps apart map to the PC glyph drawn for both (Greek mu and micro sign, ohm and omega,
// beta and sharp s, rounded and square box corners...; see cp437.cc). nullopt where the PC has no
// such glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// The control byte (0x01..0x1F or 0x7F) whose glyph is `code_point` (☺ is 0x01, ♪ 0x0D, ⌂ 0x7F),
// for a text that writes the PC's symbols in Unicode; nullopt for any other code point.
std::optional<uint8_t> Cp437ControlByteOfGlyph(char32_t code_point);

// Whether the PC shows `byte` as a symbol where a host text has a control character: 0x01..0x1F
// and 0x7F.
constexpr bool IsCp437ControlGlyph(uint8_t byte) {
  return (byte >= 0x01 && byte < 0x20) || byte == 0x7F;
}

// The glyphs of `bytes` as UTF-8 (Cp437ToUnicode for every byte), for showing PC text on a host.
std::string Cp437ToUtf8(std::span<const uint8_t> bytes);

// Appends `code_point` to `out` in UTF-8.
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace docshow::image
