// The text and JSON forms of a snapshot.
#include "hosts/player/snapshot_format.h"

#include <cstdio>
#include <string>

#include "image/cp437.h"

namespace docshow::hosts {
namespace {

using platform::Screen;

// Row and column go out as they are held, counted from 0. An ended snapshot that has no exit code
// gives "?", so the word after "exit" is there either way.
std::string StateLine(const Snapshot& snapshot) {
  std::string line = "cursor " + std::to_string(snapshot.screen.cursor_row) + "," +
                     std::to_string(snapshot.screen.cursor_column);
  if (snapshot.ended) {
    line += " ended exit ";
    line += snapshot.exit_code ? std::to_string(*snapshot.exit_code) : "?";
  } else {
    line += " waiting";
  }
  return line;
}

}  // namespace

// The glyphs are all printable, but quotes and backslashes need escapes and nothing below
// U+0020 may pass unescaped.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // The backslash goes in front of the character, which itself stays: a"b comes out as a\"b
    // between the outer quotes.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string ScreenRowText(const Screen& screen, int row) {
  std::string text;
  // A CP437 glyph takes at most three bytes in UTF-8, so the string does not grow while the row is
  // built.
  text.reserve(Screen::kColumns * 3);
  for (int column = 0; column < Screen::kColumns; ++column) {
    image::AppendUtf8(image::Cp437ToUnicode(screen.at(row, column).character), text);
  }
  return text;
}

std::string ScreenRowAttributes(const Screen& screen, int row) {
  std::string text;
  text.reserve(Screen::kColumns * 2);
  for (int column = 0; column < Screen::kColumns; ++column) {
    char digits[3];
    // The leading zero keeps each cell at two digits (0x07 gives "07"), so the cell in column 10
    // starts at digit 20.
    std::snprintf(digits, sizeof digits, "%02X", screen.at(row, column).attribute);
    text += digits;
  }
  return text;
}

std::string FormatSnapshotText(const Snapshot& snapshot, bool with_attributes) {
  std::string out = StateLine(snapshot) + "\n";
  for (int row = 0; row < Screen::kRows; ++row) {
    out += ScreenRowText(snapshot.screen, row);
    out += '\n';
  }
  // The hex rows follow all the glyph rows, so the header and the glyphs stand on the same lines
  // with or without them.
  if (with_attributes) {
    for (int row = 0; row < Screen::kRows; ++row) {
      out += ScreenRowAttributes(snapshot.screen, row);
      out += '\n';
    }
  }
  return out;
}

std::string FormatSnapshotJson(const Snapshot& snapshot) {
  const Screen& screen = snapshot.screen;
  std::string out = "{\"rows\":[";
  for (int row = 0; row < Screen::kRows; ++row) {
    if (row > 0) {
      out += ',';
    }
    AppendJsonString(out, ScreenRowText(screen, row));
  }
  out += "],\"attrs\":[";
  for (int row = 0; row < Screen::kRows; ++row) {
    if (row > 0) {
      out += ',';
    }
    // Hex digits need no escapes; the call only puts the quotes around them.
    AppendJsonString(out, ScreenRowAttributes(screen, row));
  }
  out += "],\"cursor\":[" + std::to_string(screen.cursor_row) + "," +
         std::to_string(screen.cursor_column) + "]";
  out += snapshot.ended ? ",\"state\":\"ended\"" : ",\"state\":\"waiting\"";
  out += ",\"exit\":";
  // This looks at the code alone, not at `ended`: without a code the value is null, where the text
  // form of an ended snapshot says "?".
  out += snapshot.exit_code ? std::to_string(*snapshot.exit_code) : "null";
  out += ",\"beeps\":" + std::to_string(snapshot.beeps) + "}";
  return out;
}

}  // namespace docshow::hosts
