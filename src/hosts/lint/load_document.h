// Reading what docshow lint is given: a text, converted as docshow make converts it, or an image.
#pragma once

#include <optional>
#include <string>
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
// a text. nullopt, with `failure` set, when it cannot be read or is a broken image.
std::optional<LoadedDocument> LoadDocument(const prepare::TextOptions& options,
                                           std::string& failure);

// A document for the text `source` brings in as make made it, with the places of the file it
// was brought in from.
Document DocumentOfText(const import::ImportedSource& source,
                        const prepare::SourceTextOptions& options, std::vector<uint8_t> image,
                        std::vector<Finding>* errors = nullptr);

}  // namespace docshow::lint
