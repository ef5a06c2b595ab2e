#include "hosts/lint/load_document.h"

#include "hosts/files/file_io.h"
#include "image/check.h"
#include "image/extract.h"

namespace docshow::lint {

Document DocumentOfText(const std::vector<uint8_t>& source,
                        const prepare::SourceTextOptions& options, std::vector<uint8_t> image,
                        std::vector<Finding>* errors) {
  Document document;
  prepare::ConversionRecord record;
  document.text = prepare::ConvertSourceText(source, options, record);
  document.positions = std::move(record.positions);
  document.image = std::move(image);
  document.Scan();
  for (prepare::SourceRemark& note : record.notes) {
    document.conversion.push_back({Severity::kNote, note.position, std::move(note.message)});
  }
  if (errors != nullptr) {
    for (prepare::SourceRemark& character : record.unmappable) {
      errors->push_back({Severity::kError, character.position, std::move(character.message)});
    }
  }
  return document;
}

Result<LoadedDocument> LoadDocument(const prepare::TextOptions& options) {
  Result<std::vector<uint8_t>> file =
      hosts::ReadWholeFile(options.text_path, hosts::kMaxTextFileBytes);
  if (!file) {
    return file.error();
  }
  LoadedDocument loaded;
  if (image::HasProgramSignature(*file)) {
    if (const Result<image::ImageInfo> info = image::CheckImageForViewer(*file); !info) {
      return Error{options.text_path + ": " + info.error().message};
    }
    Result<std::vector<uint8_t>> text = image::ExtractText(*file);
    if (!text) {
      return Error{options.text_path + ": " + text.error().message};
    }
    loaded.document.text = std::move(*text);
    loaded.document.image = std::move(*file);
    loaded.document.Scan();
    return loaded;
  }
  Result<import::ImportedSource> source = prepare::ImportText(options, *file);
  if (!source) {
    return source.error();
  }
  loaded.document = DocumentOfText(source->text, options.source_options(), {}, &loaded.errors);
  if (!loaded.errors.empty()) {
    return loaded;  // make stops at the first of them; the headless run needs an image
  }
  prepare::MadeDocument made;
  if (const Status status = prepare::MakeDocumentImage(options, std::move(*file), made); !status) {
    loaded.errors.push_back({Severity::kError, {1, 1}, status.error().message});
  } else {
    loaded.document.image = std::move(made.image);
  }
  return loaded;
}

}  // namespace docshow::lint
