#include "hosts/import/ansi_art.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hosts/codes/source_positions.h"
#include "hosts/import/ansi_screen.h"
#include "hosts/import/art_text.h"
#include "hosts/import/sauce.h"
#include "image/coding.h"
#include "image/cp437.h"

namespace docshow::import {
namespace {

// The places in `file` of the art offsets of each made line, lines ended as an editor ends them
// (LF, CR LF or a lone CR) and columns counted in bytes, since art is the PC's characters.
codes::SourcePositions PlacesInFile(std::span<const uint8_t> file,
                                    const std::vector<std::vector<uint32_t>>& from) {
  std::vector<size_t> line_starts = {0};
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] == image::kLf ||
        (file[i] == image::kCr && (i + 1 == file.size() || file[i + 1] != image::kLf))) {
      line_starts.push_back(i + 1);
    }
  }
  codes::SourcePositions places;
  for (const std::vector<uint32_t>& line : from) {
    std::vector<codes::SourcePosition> made;
    made.reserve(line.size());
    for (const uint32_t offset : line) {
      const auto start = std::upper_bound(line_starts.begin(), line_starts.end(), offset) - 1;
      made.push_back({static_cast<size_t>(start - line_starts.begin()) + 1, offset - *start + 1});
    }
    places.AddLine(std::move(made));
  }
  return places;
}

}  // namespace

Result<ImportedSource> ImportAnsiArt(std::span<const uint8_t> file,
                                     const ImportOptions& /*options*/) {
  const SplitArt split = SplitSauce(file);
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
  imported.places = PlacesInFile(file, from);
  if (split.sauce && !split.sauce->title.empty()) {
    const std::string& title = split.sauce->title;
    imported.title =
        image::Cp437ToUtf8({reinterpret_cast<const uint8_t*>(title.data()), title.size()});
  }
  return imported;
}

}  // namespace docshow::import
