// Making a document image from a text file, as docshow make does: for make itself, and for the
// commands that take a text where an image would do (view, lint).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/import/source_kind.h"
#include "hosts/prepare/source_text.h"
#include "image/result.h"

namespace CLI {
class App;
}

namespace docshow::prepare {

// The text and the options that shape its image.
struct TextOptions {
  std::string text_path;
  std::optional<std::string> title;  // default: the text file's name
  std::string notice_path;           // empty: the default notice
  std::string from;                  // the kind of source (import::SourceKinds); empty: by name
  std::string encoding;              // the text's character set, for iconv; empty: UTF-8 or PC
  bool translit = false;
  import::ImportOptions import;  // how Markdown is laid out
  bool keep_tabs = false;
  int tab_width = 8;

  SourceTextOptions source_options() const {
    return {.keep_tabs = keep_tabs, .tab_width = tab_width, .translit = translit};
  }
};

// Adds --title, --notice, --from, --encoding, --translit, --width, --theme, --keep-tabs and
// --tab-width to `command`; they are stored into `options`, which must live until the command
// has run. The command's file option, stored into options.text_path, is added before them:
// --encoding's check looks at the file's kind.
void AddTextOptions(CLI::App& command, TextOptions& options);
// Those options mean nothing for a document image, which was made already: one of them given on
// the command line of `command`, whose FILE `image_path` is an image, is a wrong command line.
// Throws hosts::UsageError naming the first one given, which the docshow command reports.
void RefuseTextOptionsForImage(const CLI::App& command, const std::string& image_path);

// The text that make converts for `file`, the bytes of options.text_path: the file read in its
// --encoding, if one is given, and brought in by the importer of its kind of source (--from,
// else its extension). An error names the file (and, for bytes that are no character of the
// encoding, FILE:LINE:COL).
Result<import::ImportedSource> ImportText(const TextOptions& options,
                                          std::span<const uint8_t> file);

// `source`'s text converted as make converts every text (into `record`); for a text laid out
// anew (Markdown) the record's places and remarks are given in the file's lines and columns, and
// the import's notes join the record's.
std::vector<uint8_t> ConvertImportedText(const import::ImportedSource& source,
                                         const SourceTextOptions& options,
                                         ConversionRecord& record);

struct MadeDocument {
  import::ImportedSource source;  // the text that was converted: ImportText's, of the file read
  std::vector<uint8_t> image;
};

// Reads the text file (and the notice) and makes its document image. An error names the file
// and what is wrong, in make's words; one that only the image's build finds (the parts do not
// fit: Error::DoesNotFit) comes as BuildImage gives it, for the caller to name the image.
struct MakeFailure {
  Error error;
  size_t line = 0;  // the line of the text file the failure is at (from 1); 0 for none
};
std::optional<MakeFailure> MakeDocumentImage(const TextOptions& options, MadeDocument& made);
// The same for a text file already read (`source`, the bytes of options.text_path): a pipe can
// be read only once.
std::optional<MakeFailure> MakeDocumentImage(const TextOptions& options,
                                             std::vector<uint8_t> source, MadeDocument& made);

}  // namespace docshow::prepare
