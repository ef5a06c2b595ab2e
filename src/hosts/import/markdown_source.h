// Markdown brought in as a document text: laid out for the PC screen, with a contents menu.
#pragma once

#include <cstdint>
#include <span>

#include "hosts/import/source_kind.h"

namespace docshow::import {

// The Markdown `source` laid out as options.markdown says; the text keeps the places of the
// Markdown, and the HTML left out is noted.
Result<ImportedSource> ImportMarkdown(std::span<const uint8_t> source,
                                      const ImportOptions& options);

}  // namespace docshow::import
