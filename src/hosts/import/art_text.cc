#include "hosts/import/art_text.h"

#include <cstdio>

#include "image/cp437.h"
#include "image/layout.h"

namespace docshow::import {
namespace {

constexpr uint8_t kBlankOnBlack = ArtCell{}.attribute;  // grey on black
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

constexpr size_t kCodeCharacters = 3;  // "~XX"

void PutCode(uint8_t attribute, std::string& out) {
  char code[kCodeCharacters + 1];
  std::snprintf(code, sizeof code, "~%02X", static_cast<unsigned>(attribute));
  out += code;
}

struct Line {
  std::string text;
  std::vector<uint32_t> from;  // the art offset of each character of `text`, and of its end
  uint8_t first_attribute = kBlankOnBlack;  // of the code the line begins with
  uint8_t last_attribute = kBlankOnBlack;
  size_t cells = 0;
};

// The art offset a cell stands for: its own, or that of the last cell before it that has one.
uint32_t OffsetOf(const ArtCell& cell, uint32_t& last) {
  if (cell.from != kNoArtByte) {
    last = cell.from;
  }
  return last;
}

// `code` before the characters of `line`, standing for the art byte `at`.
void PutCode(uint8_t attribute, uint32_t at, Line& line) {
  PutCode(attribute, line.text);
  line.from.insert(line.from.end(), kCodeCharacters, at);
}

Line RowLine(const ArtRow& row, size_t cells) {
  Line line;
  line.cells = cells;
  // Where the row's first written cell came from, for the cells before it.
  uint32_t last = 0;
  for (const ArtCell& cell : row) {
    if (cell.from != kNoArtByte) {
      last = cell.from;
      break;
    }
  }
  bool coded = false;
  for (size_t i = 0; i < cells; ++i) {
    const ArtCell& cell = row[i];
    const uint32_t at = OffsetOf(cell, last);
    if (!coded || !Suits(line.last_attribute, cell)) {
      if (!coded) {
        line.first_attribute = cell.attribute;
      }
      PutCode(cell.attribute, at, line);
      line.last_attribute = cell.attribute;
      coded = true;
    }
    if (cell.character == '~') {
      line.text += "~~";
      line.from.insert(line.from.end(), 2, at);
    } else {
      image::AppendUtf8(image::Cp437ToUnicode(cell.character), line.text);
      line.from.push_back(at);
    }
  }
  if (!coded) {
    PutCode(kBlankOnBlack, last, line);
    line.last_attribute = kBlankOnBlack;
  }
  return line;
}

}  // namespace

std::string ArtText(const std::vector<ArtRow>& rows, std::vector<std::vector<uint32_t>>* from) {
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
        PutCode(kBlankOnBlack, line.from.empty() ? 0 : line.from.back(), line);
        line.last_attribute = kBlankOnBlack;
      }
    }
  }
  // The home restart blanks the text area in the text's first colour code.
  if (lines.empty() || !OnBlack(lines.front().first_attribute)) {
    Line opening;
    PutCode(kBlankOnBlack, lines.empty() || lines.front().from.empty() ? 0 : lines.front().from[0],
            opening);
    if (lines.empty()) {
      // Art with nothing to see: the code alone, without a line end.
      if (from != nullptr) {
        opening.from.push_back(0);
        from->push_back(std::move(opening.from));
      }
      return opening.text;
    }
    lines.front().text.insert(0, opening.text);
    lines.front().from.insert(lines.front().from.begin(), opening.from.begin(), opening.from.end());
  }
  if (ends_coloured_at_the_edge && lines.size() < image::kTextRows &&
      !OnBlack(lines.back().last_attribute)) {
    Line closing;
    PutCode(kBlankOnBlack, lines.back().from.empty() ? 0 : lines.back().from.back(), closing);
    lines.push_back(std::move(closing));
  }
  std::string text;
  for (Line& line : lines) {
    text += line.text;
    text += '\n';
    if (from != nullptr) {
      line.from.push_back(line.from.empty() ? 0 : line.from.back());  // the line's end
      from->push_back(std::move(line.from));
    }
  }
  return text;
}

}  // namespace docshow::import
