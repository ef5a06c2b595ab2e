#include "hosts/import/ansi_art.h"

#include <string>

#include "hosts/import/ansi_screen.h"
#include "hosts/import/art_text.h"
#include "hosts/import/sauce.h"
#include "image/cp437.h"

namespace docshow::import {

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
  const std::string text = ArtText(*rows);
  ImportedSource imported;
  imported.text.assign(text.begin(), text.end());
  if (split.sauce && !split.sauce->title.empty()) {
    const std::string& title = split.sauce->title;
    imported.title =
        image::Cp437ToUtf8({reinterpret_cast<const uint8_t*>(title.data()), title.size()});
  }
  return imported;
}

}  // namespace docshow::import
