// The kinds of source a document can be made from, chosen by --from or by the file's extension,
// and the one dispatch that turns each into a text as an author writes it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/codes/source_positions.h"
#include "hosts/markdown/markdown.h"
#include "image/result.h"

namespace docshow::import {

// What an importer makes of its source: the text that docshow make then converts as it converts
// any text (UTF-8 or PC characters, tilde codes), and what the source says of itself.
struct ImportedSource {
  std::vector<uint8_t> text;
  std::optional<std::string> title;  // UTF-8: the source's own title, for the default title
  // Where line k, character c (both from 0) of `text` came from in the source, for a text that
  // is laid out anew rather than the source's own lines (Markdown, ANSI art); none: the source's
  // lines.
  std::optional<codes::SourcePositions> places;
  // What the author may want to know of the import (what it left out), at its source place.
  struct Note {
    codes::SourcePosition position;
    std::string message;
  };
  std::vector<Note> notes;
};

// How a kind that lays its source out (Markdown) does it; the other kinds take no options.
struct ImportOptions {
  markdown::MarkdownOptions markdown;
};

using Importer = Result<ImportedSource> (*)(std::span<const uint8_t> source,
                                            const ImportOptions& options);

struct SourceKind {
  std::string_view name;         // as --from takes it
  std::string_view extensions;   // the file name endings that choose it, lower case, space apart
  std::string_view description;  // for the help: what the kind is
  Importer import;
};

// Every kind, plain text first.
std::span<const SourceKind> SourceKinds();

// The kind --from names (`from` not empty), else the kind whose extension `path` ends with
// (compared without regard to case), else plain text. Fails on a name that is no kind's.
Result<const SourceKind*> ChooseSourceKind(std::string_view from, std::string_view path);

// The names of the kinds, for --from's check, and one line of help about choosing them.
std::vector<std::string> SourceKindNames();
std::string SourceKindHelp();

}  // namespace docshow::import
