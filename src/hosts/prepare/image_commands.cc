// The make, check and extract commands of docshow.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hosts/cli/commands.h"
#include "hosts/cli/file_io.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/default_title.h"
#include "hosts/prepare/extracted_text.h"
#include "hosts/prepare/source_text.h"
#include "image/check.h"
#include "image/cp437.h"
#include "image/extract.h"
#include "image/format.h"
#include "image/image_builder.h"
#include "image/layout.h"
#include "image/viewer_code.h"

namespace docshow::hosts {
namespace {

using prepare::ConvertLineText;
using prepare::ConvertSourceText;
using prepare::SourceTextOptions;

// Reports a failed command the one way every command does: one line on stderr, exit code 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "docshow: %s\n", message.c_str());
  return 1;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

struct MakeOptions {
  std::string text_path;
  std::string image_path;
  std::string title;
  bool title_given = false;
  std::string notice_path;
  bool keep_tabs = false;
  int tab_width = 8;
};

int RunMake(const MakeOptions& options) {
  Result<std::vector<uint8_t>> source = ReadWholeFile(options.text_path, kMaxTextFileBytes);
  if (!source) {
    return Fail(source.error().message);
  }
  Result<std::vector<uint8_t>> text = ConvertSourceText(
      *source, SourceTextOptions{.keep_tabs = options.keep_tabs, .tab_width = options.tab_width});
  if (!text) {
    return Fail(options.text_path + ": " + text.error().message);
  }

  // A title the author gives is taken as written or refused; one made from the file name is
  // made to fit.
  Result<std::vector<uint8_t>> title =
      options.title_given
          ? ConvertLineText(options.title)
          : prepare::DefaultTitle(std::filesystem::path(options.text_path).filename().string());
  if (!title) {
    return Fail("title: " + title.error().message);
  }

  std::vector<uint8_t> notice = prepare::DefaultNotice();
  if (!options.notice_path.empty()) {
    Result<std::vector<uint8_t>> notice_source =
        ReadWholeFile(options.notice_path, kMaxTextFileBytes);
    if (!notice_source) {
      return Fail(notice_source.error().message);
    }
    Result<std::vector<uint8_t>> converted = ConvertSourceText(*notice_source);
    if (!converted) {
      return Fail(options.notice_path + ": " + converted.error().message);
    }
    notice = std::move(*converted);
  }
  Result<std::vector<uint8_t>> banner = prepare::ComposeBanner(notice);
  if (!banner) {
    return Fail((options.notice_path.empty() ? "the default notice" : options.notice_path) + ": " +
                banner.error().message);
  }

  Result<std::vector<uint8_t>> image =
      image::BuildImage(*text, *title, *banner, image::BuiltInViewerCode());
  if (!image) {
    return Fail("cannot make " + options.image_path + ": " + image.error().message);
  }
  if (SameFile(options.text_path, options.image_path)) {
    return Fail("cannot make " + options.image_path + ": it is the text file itself");
  }
  if (Status written = WriteOutputFile(options.image_path, *image); !written) {
    return Fail(written.error().message);
  }
  return 0;
}

int RunCheck(const std::string& image_path) {
  Result<std::vector<uint8_t>> file = ReadWholeFile(image_path, kMaxImageFileBytes);
  if (!file) {
    return Fail(file.error().message);
  }
  Result<image::ImageInfo> info = image::CheckImage(*file);
  if (!info) {
    return Fail(image_path + ": " + info.error().message);
  }
  const std::string title = image::Cp437ToUtf8(
      {reinterpret_cast<const uint8_t*>(info->title.data()), info->title.size()});
  const uint32_t used = info->text_length + 2u * info->line_table_count;
  std::printf("%s: a sound document image\n", image_path.c_str());
  std::printf("  title:      %s\n", title.empty() ? "(none)" : title.c_str());
  std::printf("  file size:  %s bytes\n", image::Grouped(info->file_size).c_str());
  std::printf("  text:       %s bytes in %s %s\n", image::Grouped(info->text_length).c_str(),
              image::Grouped(info->line_count()).c_str(),
              info->line_count() == 1 ? "line" : "lines");
  std::printf("  LineTable:  %s entries at 0x%04X\n",
              image::Grouped(info->line_table_count).c_str(),
              static_cast<unsigned>(info->line_table_offset));
  // Room as docshow make counts it; an image made elsewhere may have used the stack's reserve too.
  const uint32_t limit = image::kMaxPreparedTextAndTable;
  std::printf("  room left:  %s of %s bytes for text and LineTable\n",
              image::Grouped(used < limit ? limit - used : 0).c_str(),
              image::Grouped(limit).c_str());
  return 0;
}

struct ExtractOptions {
  std::string image_path;
  std::string text_path;  // empty: standard output
  bool raw = false;
};

int RunExtract(const ExtractOptions& options) {
  Result<std::vector<uint8_t>> file = ReadWholeFile(options.image_path, kMaxImageFileBytes);
  if (!file) {
    return Fail(file.error().message);
  }
  Result<std::vector<uint8_t>> text = image::ExtractText(*file);
  if (!text) {
    return Fail(options.image_path + ": " + text.error().message);
  }
  std::vector<uint8_t> out = *text;
  if (!options.raw) {
    const std::string utf8 = prepare::ToUtf8Text(*text);
    out.assign(utf8.begin(), utf8.end());
  }
  if (options.text_path.empty()) {
    // An empty text writes nothing: fwrite is not given the null pointer of an empty vector.
    if ((!out.empty() && std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) ||
        std::fflush(stdout) != 0) {
      return Fail("cannot write the text to standard output");
    }
    return 0;
  }
  if (SameFile(options.image_path, options.text_path)) {
    return Fail("cannot write " + options.text_path + ": it is the image itself");
  }
  if (Status written = WriteOutputFile(options.text_path, out); !written) {
    return Fail(written.error().message);
  }
  return 0;
}

// How -o treats what is already there, in the help of make and extract.
constexpr const char* kOutputRules =
    "-o replaces a regular file all at once; a symbolic link is followed and the file it points "
    "to replaced (a link to nothing is refused); a device or FIFO is written into, never "
    "replaced (a FIFO nobody reads is refused); a folder, block device or socket is refused.";

void AddMake(CLI::App& app) {
  auto options = std::make_shared<MakeOptions>();
  CLI::App* make = app.add_subcommand(
      "make", "Turn a text file into a document image: a DOS program that shows the text.");
  make->add_option("TEXT", options->text_path,
                   "The text: UTF-8 or the PC character set (code page 437), LF, CR LF or CR "
                   "line ends")
      ->required()
      ->type_name("FILE");
  make->add_option("-o,--output", options->image_path, "The document image to write (a .EXE)")
      ->required()
      ->type_name("IMAGE");
  CLI::Option* title =
      make->add_option(
              "--title", options->title,
              "The title bar's text, at most 80 characters, centred (default: TEXT's file name)")
          ->type_name("TITLE");
  make->add_option("--notice", options->notice_path,
                   "A file with the owner's notice, at most 5 lines, for the banner that a text "
                   "lister shows (default: the author owns the text, all rights reserved)")
      ->type_name("FILE");
  CLI::Option* keep_tabs = make->add_flag(
      "--keep-tabs", options->keep_tabs,
      "Keep tabs as they are (the viewer shows a tab as one glyph) instead of expanding them");
  make->add_option("--tab-width", options->tab_width,
                   "Columns between tab stops when tabs are expanded (default: 8)")
      ->check(CLI::Range(1, 80).description(""))
      ->type_name("1..80")
      ->excludes(keep_tabs);
  make->footer(
      std::string(
          "The text becomes PC characters with CR LF line ends: LF, CR LF and a lone CR each end a "
          "line, a missing last line end is added, a UTF-8 byte order mark and a trailing DOS "
          "end-of-file mark (Ctrl-Z) are dropped, UTF-8 characters become their PC glyphs (an "
          "error "
          "names the line and column of one without), bytes that are not UTF-8 are taken as PC "
          "characters (in a text that is not UTF-8 throughout, so is anything without a PC glyph), "
          "and tabs expand with every byte counting one column. Text and its line table "
          "may take 59,288 bytes: the segment's last 256 bytes are the stack DOS starts it with. "
          "Nothing is written on an error. A text or notice longer than 262,144 bytes is refused "
          "unread beyond that. The default title is TEXT's file name, a character without a PC "
          "glyph "
          "as '?', cut to 77 characters and '...' when longer than 80. ") +
      kOutputRules);
  make->callback([options, title] {
    options->title_given = title->count() > 0;
    SetExitCode(RunMake(*options));
  });
}

void AddCheck(CLI::App& app) {
  auto image_path = std::make_shared<std::string>();
  CLI::App* check = app.add_subcommand(
      "check", "Check that a file is a sound document image and show its title, sizes and lines.");
  check->add_option("IMAGE", *image_path, "The document image to check")
      ->required()
      ->type_name("FILE");
  check->footer(
      "A broken image gets a message naming what is broken and exit code 1; an image longer than "
      "65,536 bytes is refused unread beyond that.");
  check->callback([image_path] { SetExitCode(RunCheck(*image_path)); });
}

void AddExtract(CLI::App& app) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* extract =
      app.add_subcommand("extract", "Write the document text of an image back out.");
  extract->add_option("IMAGE", options->image_path, "The document image")
      ->required()
      ->type_name("FILE");
  extract
      ->add_option("-o,--output", options->text_path,
                   "The text file to write (default: standard output)")
      ->type_name("TEXT");
  extract->add_flag("--raw", options->raw,
                    "Write the text as the image holds it (PC characters, CR LF line ends) "
                    "instead of UTF-8 with LF line ends");
  extract->footer(std::string("An image longer than 65,536 bytes is refused unread beyond that. ") +
                  kOutputRules);
  extract->callback([options] { SetExitCode(RunExtract(*options)); });
}

}  // namespace

void AddImageCommands(CLI::App& app) {
  AddMake(app);
  AddCheck(app);
  AddExtract(app);
}

}  // namespace docshow::hosts
