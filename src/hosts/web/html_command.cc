// docshow html: a document image as one web page that shows it in the browser.
#include "hosts/web/html_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/file_io.h"
#include "hosts/prepare/document_file.h"
#include "hosts/web/html_page.h"
#include "hosts/web/web_resources.h"
#include "image/check.h"

namespace docshow::hosts {
namespace {

struct HtmlArguments {
  prepare::TextOptions file;  // the document: an image, or a text made into one
  std::string output_path;
  bool mono = false;
};

// Returns the exit status 1, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "docshow html: " << message << "\n";
  return 1;
}

int RunHtml(const HtmlArguments& args, const CLI::App& command) {
  const NamedInput inputs[] = {{args.file.text_path, "the image"}};
  // Comes before any reading or writing, so an output path refused here leaves the files as they
  // were.
  if (const Status fresh = RefuseOverwritingInputs(args.output_path, inputs); !fresh) {
    return Fail(fresh.error().message);
  }
  // Asked before the document is made, so a build without the viewer fails without that work.
  const std::optional<std::string_view> viewer = WebViewerScript();
  if (!viewer) {
    return Fail(
        "this docshow was built without the web viewer (scripts/show and a build without "
        "emscripten leave it out); build it with scripts/setup, which installs Debian's "
        "emscripten package");
  }
  const Result<std::vector<uint8_t>> image = prepare::DocumentImageOfFile(args.file, command);
  if (!image) {
    return Fail(image.error().message);
  }
  // A failed check does not end the command: it only leaves the title empty, and the page is then
  // titled with the path as given.
  const Result<image::ImageInfo> info = image::CheckImageForViewer(*image);
  const std::string title = info ? info->title : std::string();
  const std::string page = BuildHtmlPage(PageTemplate(), *viewer, *image,
                                         title.empty() ? args.file.text_path : title, args.mono);
  // The span only borrows the bytes of `page`, which must live until the write returns.
  const Status written = WriteOutputFile(
      args.output_path, std::span(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
  return written ? 0 : Fail(written.error().message);
}

}  // namespace

void AddHtmlCommand(CLI::App& app, int& exit_code) {
  // CLI11 fills these fields during parsing, after this function has returned. The callback's copy
  // of the shared pointer keeps them alive until then.
  auto args = std::make_shared<HtmlArguments>();
  CLI::App* html = app.add_subcommand(
      "html",
      "Write a document image (or a text made into one) as one web page that shows it in "
      "the browser");
  prepare::AddDocumentFile(*html, args->file);
  html->add_option("-o,--output", args->output_path, "The HTML file to write")
      ->required()
      ->type_name("PAGE.html");
  html->add_flag("--mono", args->mono, "Show it on the monochrome display (video mode 7)");
  html->footer(
      "The page holds the viewer (compiled to WebAssembly) and the image, and needs no other\n"
      "file and no network: open it from disk or put it on any web server. The keys are the\n"
      "PC's; the document's commands are refused (there is no shell), and what T writes to a\n"
      "file or a printer port is offered as a download. The page's title is the document's.");
  // Runs once the subcommand has been parsed. `exit_code` is held by reference and must outlive
  // the parsing; `html` is a plain pointer to a subcommand that `app` owns.
  html->callback([args, html, &exit_code] { exit_code = RunHtml(*args, *html); });
}

}  // namespace docshow::hosts
