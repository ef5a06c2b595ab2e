// ANSI art as a document: the art file run through DOS's ANSI driver on an 80-column screen,
// its rows made into lines whose colour codes give every cell its colours.
#pragma once

#include <cstdint>
#include <span>

#include "hosts/import/source_kind.h"

namespace docshow::import {

// The document text of the art in `file` (its SAUCE record, if any, read and left out); the
// SAUCE title, when there is one, is the title. Fails on art whose SAUCE record gives a width
// other than 80 columns, and on art that goes further down than a document can hold.
// The art takes no options.
Result<ImportedSource> ImportAnsiArt(std::span<const uint8_t> file,
                                     const ImportOptions& options = {});

}  // namespace docshow::import
