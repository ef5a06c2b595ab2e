#include "hosts/prepare/document_maker.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <string>

#include "hosts/files/file_io.h"
#include "hosts/import/text_encoding.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/default_title.h"
#include "hosts/usage/usage.h"
#include "image/image_builder.h"
#include "image/layout.h"
#include "image/viewer_code.h"

namespace docshow::prepare {

namespace {

// The heading of make's options for a text in a command's help; it also tells them apart from
// the command's own options.
constexpr const char* kTextOptionGroup = "Options for a text";

// Why --encoding `encoding` cannot read the source `options` name, or empty when it can (a
// source whose kind is not known yet is left to ChooseSourceKind's own error).
std::string WrongEncoding(const TextOptions& options, const std::string& encoding) {
  const Result<const import::SourceKind*> kind =
      import::ChooseSourceKind(options.from, options.text_path);
  if (kind && (*kind)->name == "ansi") {
    return "ANSI art (" + (options.from.empty() ? options.text_path : "--from ansi") +
           ") is in the PC's characters, and is read as they are";
  }
  if (!import::KnowsEncoding(encoding)) {
    return "'" + encoding + "' is no character set iconv knows (iconv -l lists them)";
  }
  return {};
}

}  // namespace

void AddTextOptions(CLI::App& command, TextOptions& options) {
  const size_t options_before = command.get_options().size();
  command
      .add_option("--title", options.title,
                  "The title bar's text, at most 80 characters, centred (default: TEXT's file "
                  "name)")
      ->check(CLI::Validator(
          [&options](std::string& title) -> std::string {
            // Refused here rather than when the image is built: a wrong value is a wrong
            // command line. The title bar is PC characters as the text is, and --translit
            // (set as soon as it is read, wherever it stands) stands in for them alike.
            const Result<std::vector<uint8_t>> converted = ConvertLineText(title, options.translit);
            if (!converted) {
              return converted.error().message;
            }
            if (converted->size() > image::kTitleWidth) {
              return "it is " + std::to_string(converted->size()) +
                     " characters; the title bar holds " + std::to_string(image::kTitleWidth);
            }
            return {};
          },
          ""))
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
      ->check(hosts::OneOf(import::SourceKindNames()))
      ->type_name("KIND");
  command
      .add_option("--encoding", options.encoding,
                  "The text's character set, any that iconv knows: latin1, cp1252, cp850, "
                  "utf-8, cp437... (default: UTF-8 where the text is UTF-8 throughout, else the "
                  "PC's, code page 437); not for ANSI art")
      ->check(CLI::Validator(
          [&options](std::string& encoding) {
            // Wrong whatever the file holds: refused as the command line is read. The file
            // (declared before these options) and --from (above) are stored by now.
            return WrongEncoding(options, encoding);
          },
          ""))
      ->type_name("NAME");
  command
      .add_flag("--translit", options.translit,
                "Write a character without a PC glyph, in the text or the title, as its nearest "
                "PC text (– as -, … as ..., “ ” as \", € as EUR, ™ as (TM)...), each one in the "
                "text a note of docshow lint")
      ->trigger_on_parse();
  command
      .add_option("--width", options.import.markdown.width,
                  "Markdown: the column at which its text is wrapped (default: " +
                      std::to_string(markdown::kDefaultWidth) +
                      "; wider lines are read by moving sideways)")
      ->check(hosts::NumberFrom(markdown::kMinWidth, markdown::kMaxWidth))
      ->type_name(std::to_string(markdown::kMinWidth) + ".." + std::to_string(markdown::kMaxWidth));
  std::string themes;
  std::vector<std::string> theme_names;
  for (std::string_view theme : markdown::ThemeNames()) {
    themes += (themes.empty() ? "" : ", ") + std::string(theme);
    theme_names.emplace_back(theme);
  }
  command
      .add_option("--theme", options.import.markdown.theme,
                  "Markdown: the colours it is drawn in, one of " + themes +
                      " (default: " + options.import.markdown.theme + ")")
      ->check(hosts::OneOf(std::move(theme_names)))
      ->type_name("NAME");
  CLI::Option* keep_tabs = command.add_flag(
      "--keep-tabs", options.keep_tabs,
      "Keep tabs as they are (the viewer shows a tab as one glyph) instead of expanding them");
  command
      .add_option("--tab-width", options.tab_width,
                  "Columns between tab stops when tabs are expanded (default: 8)")
      ->check(hosts::NumberFrom(1, 80))
      ->type_name("1..80")
      ->excludes(keep_tabs);
  // Every option added here, whoever adds one next, is one of make's options for a text.
  const std::vector<CLI::Option*> all = command.get_options();
  for (size_t k = options_before; k < all.size(); ++k) {
    all[k]->group(kTextOptionGroup);
  }
}

void RefuseTextOptionsForImage(const CLI::App& command, const std::string& image_path) {
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_group() == kTextOptionGroup && option->count() > 0) {
      throw hosts::UsageError(option->get_name() + " is for a text, and " + image_path +
                              " is a document image (made already)");
    }
  }
}

std::optional<MakeFailure> MakeDocumentImage(const TextOptions& options, MadeDocument& made) {
  Result<std::vector<uint8_t>> source =
      hosts::ReadWholeFile(options.text_path, hosts::kMaxTextFileBytes);
  if (!source) {
    return MakeFailure{Error{source.error().message}};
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
  std::vector<uint8_t> decoded;
  if (!options.encoding.empty()) {
    // The command line's check already refused these; this holds for options set otherwise.
    if (const std::string wrong = WrongEncoding(options, options.encoding); !wrong.empty()) {
      return Error{"--encoding: " + wrong};
    }
    Result<std::vector<uint8_t>> utf8 = import::DecodeToUtf8(file, options.encoding);
    if (!utf8) {
      return Error{options.text_path + ":" + utf8.error().message};
    }
    decoded = std::move(*utf8);
    file = decoded;
  }
  Result<import::ImportedSource> imported = (*kind)->import(file, options.import);
  if (!imported) {
    return Error{options.text_path + ": " + imported.error().message};
  }
  return imported;
}

std::vector<uint8_t> ConvertImportedText(const import::ImportedSource& source,
                                         const SourceTextOptions& options,
                                         ConversionRecord& record) {
  std::vector<uint8_t> text = ConvertSourceText(source.text, options, record);
  if (source.places) {
    record.positions = record.positions.Through(*source.places);
    for (std::vector<SourceRemark>* remarks : {&record.unmappable, &record.notes}) {
      for (SourceRemark& remark : *remarks) {
        remark.position = source.places->At(remark.position.line - 1, remark.position.column - 1);
      }
    }
  }
  for (const import::ImportedSource::Note& note : source.notes) {
    record.notes.push_back({note.position, note.message});
  }
  return text;
}

namespace {

// The text make converts for the image; an error names the place in the file.
Result<std::vector<uint8_t>> ConvertForImage(const TextOptions& options,
                                             const import::ImportedSource& source) {
  if (!source.places) {
    Result<std::vector<uint8_t>> text = ConvertSourceText(source.text, options.source_options());
    if (!text) {
      return Error{options.text_path + ": " + text.error().message};
    }
    return text;
  }
  // The laid-out text's own lines are not the author's: the place comes from the record.
  ConversionRecord record;
  std::vector<uint8_t> text = ConvertImportedText(source, options.source_options(), record);
  if (!record.unmappable.empty()) {
    const SourceRemark& first = record.unmappable.front();
    return Error{options.text_path + ": line " + std::to_string(first.position.line) + ", column " +
                 std::to_string(first.position.column) + ": " + first.message};
  }
  return text;
}

// For a text too long for the image: the last line of the file that the image still holds
// (the file's own numbering, from 1), nullopt when the whole text fits.
std::optional<size_t> LastLineThatFits(std::span<const uint8_t> text,
                                       const import::ImportedSource& source) {
  size_t lines = 0;
  size_t bytes = 0;
  size_t fitting = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      continue;
    }
    ++lines;
    bytes = i + 1;
    // The line table has an entry for every line start and one for the text's end.
    if (bytes + 2 * (lines + 1) > image::kMaxPreparedTextAndTable) {
      break;
    }
    fitting = lines;
  }
  if (fitting == lines && bytes == text.size()) {
    return std::nullopt;
  }
  if (!source.places) {
    return fitting;
  }
  // A laid-out line may hold the end of one source line and the start of the next: the file's
  // lines before the one where the first line left out begins are held whole.
  return source.places->At(fitting, 0).line - 1;
}

}  // namespace

std::optional<MakeFailure> MakeDocumentImage(const TextOptions& options, std::vector<uint8_t> file,
                                             MadeDocument& made) {
  Result<import::ImportedSource> source = ImportText(options, file);
  if (!source) {
    return MakeFailure{Error{source.error().message}};
  }
  Result<std::vector<uint8_t>> text = ConvertForImage(options, *source);
  if (!text) {
    return MakeFailure{Error{text.error().message}};
  }

  // A title the author gives is taken as written or refused; one made from the source's own
  // title or the file name is made to fit.
  Result<std::vector<uint8_t>> title =
      options.title   ? ConvertLineText(*options.title, options.translit)
      : source->title ? DefaultTitle(*source->title)
                      : DefaultTitle(std::filesystem::path(options.text_path).filename().string());
  if (!title) {
    return MakeFailure{Error{"title: " + title.error().message}};
  }

  std::vector<uint8_t> notice = DefaultNotice();
  if (!options.notice_path.empty()) {
    Result<std::vector<uint8_t>> notice_source =
        hosts::ReadWholeFile(options.notice_path, hosts::kMaxTextFileBytes);
    if (!notice_source) {
      return MakeFailure{Error{notice_source.error().message}};
    }
    Result<std::vector<uint8_t>> converted = ConvertSourceText(*notice_source);
    if (!converted) {
      return MakeFailure{Error{options.notice_path + ": " + converted.error().message}};
    }
    notice = std::move(*converted);
  }
  Result<std::vector<uint8_t>> banner = ComposeBanner(notice);
  if (!banner) {
    return MakeFailure{
        Error{(options.notice_path.empty() ? "the default notice" : options.notice_path) + ": " +
              banner.error().message}};
  }

  Result<std::vector<uint8_t>> image =
      image::BuildImage(*text, *title, *banner, image::BuiltInViewerCode());
  if (!image) {
    std::string message = image.error().message;
    const std::optional<size_t> last = LastLineThatFits(*text, *source);
    if (last) {
      message += "; it holds " + options.text_path + " up to line " + std::to_string(*last) +
                 (source->places ? ": a larger --width makes fewer lines, or split the file"
                                 : ": split the file");
    }
    return MakeFailure{Error{message, ErrorKind::kDoesNotFit}, last ? *last + 1 : 0};
  }
  made.source = std::move(*source);
  made.image = std::move(*image);
  return std::nullopt;
}

}  // namespace docshow::prepare
