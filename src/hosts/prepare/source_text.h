// Turning text as people write it into the text a document image carries: PC characters (code
// page 437) with every line ended by CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/codes/source_positions.h"
#include "image/result.h"

namespace docshow::prepare {

struct SourceTextOptions {
  bool keep_tabs = false;  // keep each tab as one byte, which the viewer shows as one glyph
  int tab_width = 8;       // otherwise tabs expand to the next multiple of this many (>= 1)
  bool translit = false;   // a character without a PC glyph becomes its nearest PC text
};

// Converts a text file to document text:
// - LF, CR LF and a lone CR each end a line (a lone CR is how old Macintosh text ends lines);
//   each becomes CR LF, and a last line without a line end gets one;
// - a UTF-8 byte order mark at the very start and a DOS end-of-file mark (0x1A) as the very last
//   byte are dropped;
// - each well-formed UTF-8 sequence becomes the PC character with its glyph, the symbols of the
//   control bytes included (☺ is 01h, ○ the tab byte 09h), but ◙ and ♪, the line feed and the
//   carriage return, cannot stand inside a line and fail as a character without glyph does; one
//   that has none (and that --translit cannot stand in for: it writes – as '-', € as "EUR"...)
//   fails with "line L, column C: ..." (both from 1, columns counting characters of the source
//   line, a tab as one), unless the text is not UTF-8 throughout: then it is PC text whose bytes
//   merely look like UTF-8, and they are kept;
// - any other byte (ASCII, control characters, bytes that are not well-formed UTF-8) is taken as
//   the PC character it already is;
// - tabs expand with spaces to the next tab stop, counting every byte of the converted line,
//   tilde codes included, as one column.
Result<std::vector<uint8_t>> ConvertSourceText(std::span<const uint8_t> source,
                                               const SourceTextOptions& options = {});

// Something said about a character of the source, where the author wrote it.
struct SourceRemark {
  codes::SourcePosition position;
  std::string message;
  std::string hint = {};  // how to mend it, where there is one clear way
};

// What ConvertSourceText can tell about the converted text besides its bytes.
struct ConversionRecord {
  codes::SourcePositions positions;      // the source place of every converted byte
  std::vector<SourceRemark> unmappable;  // what stops make: characters it cannot convert
  std::vector<SourceRemark> warnings;    // a reading of the bytes that looks wrong
  std::vector<SourceRemark> notes;       // conversions worth knowing of: ○ kept as a tab byte,
                                         // each character --translit stood in for
};

// ConvertSourceText that fills `record`: and where it would fail on a character without a PC
// glyph, it records the character and converts it to '?' instead, so that the rest of the text
// can still be looked at. A text that is not UTF-8 throughout and reads like Latin-1 or
// Windows-1252 taken as PC characters ("CafΘ") gets a warning naming the --encoding to use.
std::vector<uint8_t> ConvertSourceText(std::span<const uint8_t> source,
                                       const SourceTextOptions& options, ConversionRecord& record);

// The same character conversion for a one-line text such as the title; fails on a line break,
// and on a character without a PC glyph with "column C: ..." (with `translit`, only on one that
// has no stand-in). A tilde is a character here, as the title bar shows it.
Result<std::vector<uint8_t>> ConvertLineText(std::string_view text, bool translit = false);

}  // namespace docshow::prepare
