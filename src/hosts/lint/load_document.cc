#include "hosts/lint/load_document.h"

#include "hosts/files/file_io.h"
#include "hosts/lint/diagnostics.h"
#include "hosts/lint/warning_ids.h"
#include "image/check.h"
#include "image/extract.h"
#include "image/format.h"
#include "image/layout.h"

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
  for (prepare::SourceRemark& note : record.notes) {
    document.conversion.push_back({Severity::kNote, note.position, std::move(note.message),
                                   std::string(warning::kConversion)});
  }
  if (errors != nullptr) {
    for (prepare::SourceRemark& character : record.unmappable) {
      errors->push_back({Severity::kError, character.position, std::move(character.message)});
    }
  }
  return document;
}

namespace {

// The size limit in the author's words: where the text stops fitting, and by how much.
std::optional<Finding> TooLong(const Document& document) {
  // Each line takes its bytes, its CR LF and a two-byte entry in the table of line starts; the
  // table has one entry more, for the end of the text.
  const auto cost = [&](size_t k) { return document.Line(k).size() + 2 + 2; };
  uint64_t needed = 2;
  size_t fitting = 0;
  for (size_t k = 0; k < document.lines.size(); ++k) {
    needed += cost(k);
    if (needed <= image::kMaxPreparedTextAndTable) {
      fitting = k + 1;
    }
  }
  if (needed <= image::kMaxPreparedTextAndTable) {
    return std::nullopt;
  }
  const codes::SourcePosition first_over = document.At(fitting, 0);
  std::string message = "the text is too long for a document image: it needs " +
                        image::Grouped(needed) + " bytes, " +
                        image::Grouped(needed - image::kMaxPreparedTextAndTable) +
                        " more than the " + image::Grouped(image::kMaxPreparedTextAndTable) +
                        " an image holds (each line takes 4 bytes beside its characters)";
  message += fitting == 0 ? "; not even the first line fits"
                          : "; the last line that fits is line " +
                                std::to_string(document.At(fitting - 1, 0).line) +
                                ", so this one is the first that does not";
  return Finding{Severity::kError, first_over, message};
}

}  // namespace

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
  loaded.document = DocumentOfText(*source, options.source_options(), {}, &loaded.errors);
  if (!loaded.errors.empty()) {
    return loaded;  // make stops at the first of them; the headless run needs an image
  }
  prepare::MadeDocument made;
  if (const std::optional<prepare::MakeFailure> made_failure =
          prepare::MakeDocumentImage(options, std::move(file), made)) {
    std::optional<Finding> too_long = TooLong(loaded.document);
    loaded.fails_outside_text = !too_long;
    loaded.errors.push_back(too_long ? std::move(*too_long)
                                     : Finding{Severity::kError, {1, 1}, made_failure->message});
  } else {
    loaded.document.image = std::move(made.image);
  }
  return loaded;
}

}  // namespace docshow::lint
