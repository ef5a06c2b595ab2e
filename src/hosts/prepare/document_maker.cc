#include "hosts/prepare/document_maker.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "hosts/files/file_io.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/default_title.h"
#include "image/image_builder.h"
#include "image/viewer_code.h"

namespace docshow::prepare {

void AddTextOptions(CLI::App& command, TextOptions& options) {
  command
      .add_option("--title", options.title,
                  "The title bar's text, at most 80 characters, centred (default: TEXT's file "
                  "name)")
      ->type_name("TITLE");
  command
      .add_option("--notice", options.notice_path,
                  "A file with the owner's notice, at most 5 lines, for the banner that a text "
                  "lister shows (default: the author owns the text, all rights reserved)")
      ->type_name("FILE");
  command
      .add_option("--from", options.from,
                  "What FILE is: " + import::SourceKindHelp() +
                      " (default: by FILE's name, "
                      "else text)")
      ->check(CLI::IsMember(import::SourceKindNames()))
      ->type_name("KIND");
  CLI::Option* keep_tabs = command.add_flag(
      "--keep-tabs", options.keep_tabs,
      "Keep tabs as they are (the viewer shows a tab as one glyph) instead of expanding them");
  command
      .add_option("--tab-width", options.tab_width,
                  "Columns between tab stops when tabs are expanded (default: 8)")
      ->check(CLI::Range(1, 80).description(""))
      ->type_name("1..80")
      ->excludes(keep_tabs);
}

Status MakeDocumentImage(const TextOptions& options, MadeDocument& made) {
  Result<std::vector<uint8_t>> source =
      hosts::ReadWholeFile(options.text_path, hosts::kMaxTextFileBytes);
  if (!source) {
    return source.error();
  }
  return MakeDocumentImage(options, std::move(*source), made);
}

Result<import::ImportedSource> ImportText(const TextOptions& options,
                                          std::span<const uint8_t> file) {
  const Result<const import::SourceKind*> kind =
      import::ChooseSourceKind(options.from, options.text_path);
  if (!kind) {
    return kind.error();
  }
  Result<import::ImportedSource> imported = (*kind)->import(file);
  if (!imported) {
    return Error{options.text_path + ": " + imported.error().message};
  }
  return imported;
}

Status MakeDocumentImage(const TextOptions& options, std::vector<uint8_t> file,
                         MadeDocument& made) {
  Result<import::ImportedSource> source = ImportText(options, file);
  if (!source) {
    return source.error();
  }
  Result<std::vector<uint8_t>> text = ConvertSourceText(source->text, options.source_options());
  if (!text) {
    return Error{options.text_path + ": " + text.error().message};
  }

  // A title the author gives is taken as written or refused; one made from the source's own
  // title or the file name is made to fit.
  Result<std::vector<uint8_t>> title =
      options.title   ? ConvertLineText(*options.title)
      : source->title ? DefaultTitle(*source->title)
                      : DefaultTitle(std::filesystem::path(options.text_path).filename().string());
  if (!title) {
    return Error{"title: " + title.error().message};
  }

  std::vector<uint8_t> notice = DefaultNotice();
  if (!options.notice_path.empty()) {
    Result<std::vector<uint8_t>> notice_source =
        hosts::ReadWholeFile(options.notice_path, hosts::kMaxTextFileBytes);
    if (!notice_source) {
      return notice_source.error();
    }
    Result<std::vector<uint8_t>> converted = ConvertSourceText(*notice_source);
    if (!converted) {
      return Error{options.notice_path + ": " + converted.error().message};
    }
    notice = std::move(*converted);
  }
  Result<std::vector<uint8_t>> banner = ComposeBanner(notice);
  if (!banner) {
    return Error{(options.notice_path.empty() ? "the default notice" : options.notice_path) + ": " +
                 banner.error().message};
  }

  Result<std::vector<uint8_t>> image =
      image::BuildImage(*text, *title, *banner, image::BuiltInViewerCode());
  if (!image) {
    return image.error();
  }
  made.source = std::move(source->text);
  made.image = std::move(*image);
  return Ok{};
}

}  // namespace docshow::prepare
