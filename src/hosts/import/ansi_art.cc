/*
 * Makes an ANSI art file into document text: the SAUCE record is split off, the art is run through
 * the driver into rows, and the rows become lines. Along with the text come the art offsets behind
 * each line, from which every made character gets its line and column in the file.
 */
#include "hosts/import/ansi_art.h"

#include <string>
#include <vector>

#include "hosts/codes/source_positions.h"
#include "hosts/import/ansi_screen.h"
#include "hosts/import/art_text.h"
#include "hosts/import/sauce.h"
#include "image/cp437.h"

namespace docshow::import {
namespace {

// The places in `file` of the art offsets of each made line: the art is the PC's characters, one
// column a byte.
codes::SourcePositions PlacesInFile(std::span<const uint8_t> file,
                                    const std::vector<std::vector<uint32_t>>& from) {
  const codes::ByteLines lines(file);
  codes::SourcePositions places;
  for (const std::vector<uint32_t>& line : from) {
    std::vector<codes::SourcePosition> made;
    made.reserve(line.size());
    for (const uint32_t offset : line) {
      made.push_back(lines.PlaceOf(offset));
    }
    places.AddLine(std::move(made));
  }
  return places;
}

}  // namespace

Result<ImportedSource> ImportAnsiArt(std::span<const uint8_t> file,
                                     const ImportOptions& /*options*/) {
  const SplitArt split = SplitSauce(file);
  // Art without a record, or whose record gives no width, goes on as 80 columns; a record saying
  // 132 is refused before the driver runs.
  if (split.sauce && split.sauce->SaysWidth() && split.sauce->width != kArtColumns) {
    return Error{"the art is " + std::to_string(split.sauce->width) +
                 " columns wide, by its SAUCE record; docshow shows art 80 columns wide"};
  }
  Result<std::vector<ArtRow>> rows = RunAnsiDriver(split.art);
  if (!rows) {
    return rows.error();
  }
  std::vector<std::vector<uint32_t>> from;
  const std::string text = ArtText(*rows, &from);
  ImportedSource imported;
  imported.text.assign(text.begin(), text.end());
  // The offsets count within the art but are looked up in the whole file, which agrees because the
  // record stands behind the art.
  imported.places = PlacesInFile(file, from);
  if (split.sauce && !split.sauce->title.empty()) {
    const std::string& title = split.sauce->title;
    // The title is in the PC's character set: byte 82h becomes "é".
    imported.title =
        image::Cp437ToUtf8({reinterpret_cast<const uint8_t*>(title.data()), title.size()});
  }
  return imported;
}

}  // namespace docshow::import
