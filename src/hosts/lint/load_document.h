// Reading what docshow lint is given: a text, converted as docshow make converts it, or an image.
#pragma once

#include <vector>

#include "hosts/lint/document.h"
#include "hosts/prepare/document_maker.h"

namespace docshow::lint {

struct LoadedDocument {
  Document document;
  // What stops docshow make (characters without a PC glyph, a text too long): errors.
  std::vector<Finding> errors;
};

// The file `options.text_path` as a document: an image if it begins as a DOS program does, else
// a text. An error when it cannot be read or is a broken image.
Result<LoadedDocument> LoadDocument(const prepare::TextOptions& options);

// A document for `text` as make made it, with the positions of `source`.
Document DocumentOfText(const std::vector<uint8_t>& source,
                        const prepare::SourceTextOptions& options, std::vector<uint8_t> image,
                        std::vector<Finding>* errors = nullptr);

}  // namespace docshow::lint
