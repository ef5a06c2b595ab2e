/*
 * Turns a text file or a finished document image into the document that lint examines, along with
 * its source lines and the errors met on the way. The leading bytes choose the path: an image is
 * checked and its text extracted, while other input is imported, converted and then built into an
 * image. Input that can't be read or imported gives no document and fills `failure`. Conversion
 * and build errors instead travel inside the result, so the findings about the text can still be
 * reported.
 */
#include "hosts/lint/load_document.h"

#include <algorithm>

#include "hosts/files/file_io.h"
#include "hosts/lint/diagnostics.h"
#include "hosts/lint/warning_ids.h"
#include "image/check.h"
#include "image/extract.h"

namespace docshow::lint {

Document DocumentOfText(const import::ImportedSource& source,
                        const prepare::SourceTextOptions& options, std::vector<uint8_t> image,
                        std::vector<Finding>* errors) {
  Document document;
  prepare::ConversionRecord record;
  document.text = prepare::ConvertImportedText(source, options, record);
  document.positions = std::move(record.positions);
  document.image = std::move(image);
  document.Scan();
  for (prepare::SourceRemark& remark : record.warnings) {
    document.conversion.push_back({Severity::kWarning, remark.position, std::move(remark.message),
                                   std::string(warning::kEncoding), std::move(remark.hint)});
  }
  for (prepare::SourceRemark& note : record.notes) {
    document.conversion.push_back({Severity::kNote, note.position, std::move(note.message),
                                   std::string(warning::kConversion)});
  }
  // With a null `errors`, characters that can't be converted go unreported here.
  if (errors != nullptr) {
    for (prepare::SourceRemark& character : record.unmappable) {
      errors->push_back({Severity::kError, character.position, std::move(character.message)});
    }
  }
  return document;
}

std::optional<LoadedDocument> LoadDocument(const prepare::TextOptions& options,
                                           std::string& failure) {
  Result<std::vector<uint8_t>> read =
      hosts::ReadWholeFile(options.text_path, hosts::kMaxTextFileBytes);
  if (!read) {
    failure = read.error().message;
    return std::nullopt;
  }
  return LoadDocumentFrom(options, std::move(*read), failure);
}

std::optional<LoadedDocument> LoadDocumentFrom(const prepare::TextOptions& options,
                                               std::vector<uint8_t> file, std::string& failure) {
  LoadedDocument loaded;
  // The signature decides this, not the file's name or `options.from`.
  if (image::HasProgramSignature(file)) {
    if (const Result<image::ImageInfo> info = image::CheckImageForViewer(file); !info) {
      failure = options.text_path + ": " + info.error().message;
      return std::nullopt;
    }
    Result<std::vector<uint8_t>> text = image::ExtractText(file);
    if (!text) {
      failure = options.text_path + ": " + text.error().message;
      return std::nullopt;
    }
    // The extracted text is its own source, so no conversion remarks or positions are filled in on
    // this path.
    loaded.source_lines = SourceLinesOf(*text, /*pc_characters=*/true);
    loaded.document.text = std::move(*text);
    loaded.document.image = std::move(file);
    loaded.document.Scan();
    return loaded;
  }
  loaded.source_lines = SourceLinesOf(file);
  Result<import::ImportedSource> source = prepare::ImportText(options, file);
  if (!source) {
    failure = source.error().message;
    return std::nullopt;
  }
  // The image stays empty here and is filled in only if the build below succeeds.
  loaded.document = DocumentOfText(*source, options.source_options(), {}, &loaded.errors);
  if (!loaded.errors.empty()) {
    return loaded;  // make stops at the first of them; the headless run needs an image
  }
  prepare::MadeDocument made;
  // `file` is moved away here, so the source lines and the import must have read it before.
  if (const std::optional<prepare::MakeFailure> made_failure =
          prepare::MakeDocumentImage(options, std::move(file), made)) {
    loaded.fails_outside_text = made_failure->line == 0;  // the title, the notice
    loaded.errors.push_back({Severity::kError,
                             {std::max<size_t>(made_failure->line, 1), 1},
                             made_failure->error.message});
  } else {
    loaded.document.image = std::move(made.image);
  }
  return loaded;
}

}  // namespace docshow::lint
