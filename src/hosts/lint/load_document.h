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
  // The lines of the file as the author sees them, for the caret under each finding.
  std::vector<std::string> source_lines;
  // Whether make fails for a reason that is not in the text (the title, the notice): make says
  // that itself, and errors holds it as lint shows it.
  bool fails_outside_text = false;
};

// The file `options.text_path` as a document: an image if it begins as a DOS program does, else
// a text. nullopt, with `failure` set, when it cannot be read or is a broken image.
std::optional<LoadedDocument> LoadDocument(const prepare::TextOptions& options,
                                           std::string& failure);
// The same for the bytes of that file, already read (a pipe can be read only once).
std::optional<LoadedDocument> LoadDocumentFrom(const prepare::TextOptions& options,
                                               std::vector<uint8_t> file, std::string& failure);

// A document for the text `source` brings in as make made it, with the places of the file it
// was brought in from.
Document DocumentOfText(const import::ImportedSource& source,
                        const prepare::SourceTextOptions& options, std::vector<uint8_t> image,
                        std::vector<Finding>* errors = nullptr);

}  // namespace docshow::lint
