#include "hosts/import/art_text.h"

#include <cstdio>

#include "image/cp437.h"
#include "image/layout.h"

namespace docshow::import {
namespace {

constexpr uint8_t kBlankOnBlack = 0x07;
constexpr uint8_t kBackground = 0x70;
constexpr uint8_t kForegroundAndBlink = 0x8F;
constexpr uint8_t kFullBlock = 0xDB;

bool IsBlankGlyph(uint8_t character) {
  return character == ' ' || character == 0x00 || character == 0xFF;
}

bool OnBlack(uint8_t attribute) { return (attribute & kBackground) == 0; }

// Whether a cell looks the same drawn in `attribute` as in its own.
bool Suits(uint8_t attribute, const ArtCell& cell) {
  if (attribute == cell.attribute) {
    return true;
  }
  if (IsBlankGlyph(cell.character)) {
    return (attribute & kBackground) == (cell.attribute & kBackground);
  }
  return cell.character == kFullBlock &&
         (attribute & kForegroundAndBlink) == (cell.attribute & kForegroundAndBlink);
}

// The cells of `row` that must be written: up to its last that is not a blank on black.
size_t SignificantLength(const ArtRow& row) {
  size_t length = row.size();
  while (length > 0 && IsBlankGlyph(row[length - 1].character) &&
         OnBlack(row[length - 1].attribute)) {
    --length;
  }
  return length;
}

void PutCode(uint8_t attribute, std::string& out) {
  char code[4];
  std::snprintf(code, sizeof code, "~%02X", static_cast<unsigned>(attribute));
  out += code;
}

struct Line {
  std::string text;
  uint8_t first_attribute = kBlankOnBlack;  // of the code the line begins with
  uint8_t last_attribute = kBlankOnBlack;
  size_t cells = 0;
};

Line RowLine(const ArtRow& row, size_t cells) {
  Line line;
  line.cells = cells;
  bool coded = false;
  for (size_t i = 0; i < cells; ++i) {
    const ArtCell& cell = row[i];
    if (!coded || !Suits(line.last_attribute, cell)) {
      if (!coded) {
        line.first_attribute = cell.attribute;
      }
      PutCode(cell.attribute, line.text);
      line.last_attribute = cell.attribute;
      coded = true;
    }
    if (cell.character == '~') {
      line.text += "~~";
    } else {
      image::AppendUtf8(image::Cp437ToUnicode(cell.character), line.text);
    }
  }
  if (!coded) {
    PutCode(kBlankOnBlack, line.text);
    line.last_attribute = kBlankOnBlack;
  }
  return line;
}

}  // namespace

std::string ArtText(const std::vector<ArtRow>& rows) {
  std::vector<Line> lines;
  bool ends_coloured_at_the_edge = false;
  for (const ArtRow& row : rows) {
    lines.push_back(RowLine(row, SignificantLength(row)));
    ends_coloured_at_the_edge =
        ends_coloured_at_the_edge ||
        (lines.back().cells == row.size() && !OnBlack(lines.back().last_attribute));
  }
  if (ends_coloured_at_the_edge) {
    lines.clear();
    for (const ArtRow& row : rows) {
      lines.push_back(RowLine(row, row.size()));
    }
  } else {
    for (Line& line : lines) {
      if (!OnBlack(line.last_attribute)) {
        PutCode(kBlankOnBlack, line.text);
        line.last_attribute = kBlankOnBlack;
      }
    }
  }
  std::string text;
  // The home restart blanks the text area in the text's first colour code.
  if (lines.empty() || !OnBlack(lines.front().first_attribute)) {
    PutCode(kBlankOnBlack, text);
  }
  for (const Line& line : lines) {
    text += line.text;
    text += '\n';
  }
  if (ends_coloured_at_the_edge && lines.size() < image::kTextRows &&
      !OnBlack(lines.back().last_attribute)) {
    PutCode(kBlankOnBlack, text);
    text += '\n';
  }
  return text;
}

}  // namespace docshow::import
