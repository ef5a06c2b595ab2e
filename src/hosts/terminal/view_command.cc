// docshow view: shows a document image, or a text made into one in memory, on the terminal.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/viewer.h"
#include "hosts/cli/commands.h"
#include "hosts/files/file_io.h"
#include "hosts/prepare/document_maker.h"
#include "hosts/run/run_arguments.h"
#include "hosts/terminal/terminal_view.h"
#include "hosts/terminal/watch_view.h"

namespace docshow::hosts {
namespace {

struct ViewArguments {
  prepare::TextOptions text;  // text_path names the file, an image or a text
  bool mono = false;
  bool watch = false;
  MachineArguments machine;
};

int Fail(const std::string& message) {
  std::cerr << "docshow view: " << message << "\n";
  return 1;
}

// A file that begins as a DOS program does is taken as an image; anything else as a text.
bool LooksLikeImage(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char start[2] = {};
  return file.read(start, 2) && start[0] == 'M' && start[1] == 'Z';
}

// The image to show: the file itself, or the text made into an image as docshow make would.
Result<std::vector<uint8_t>> ImageToShow(const prepare::TextOptions& text) {
  if (LooksLikeImage(text.text_path)) {
    return ReadDocumentImage(text.text_path);
  }
  prepare::MadeDocument made;
  if (const std::optional<prepare::MakeFailure> failure = prepare::MakeDocumentImage(text, made)) {
    return Error{failure->in_build
                     ? "cannot make a document of " + text.text_path + ": " + failure->message
                     : failure->message};
  }
  return std::move(made.image);
}

int RunView(const ViewArguments& args) {
  ViewOptions options;
  options.monochrome = args.mono;
  options.commands = args.machine.Commands(CommandPolicy::kAsk);
  options.printers = args.machine.Printers();
  // T never writes the file being shown, an image or the text it was made from.
  options.image_file = args.text.text_path;
  Result<int> exit_code = Error{""};
  if (args.watch) {
    exit_code = WatchOnTerminal(
        args.text.text_path, [&args] { return ImageToShow(args.text); }, options, core::RunViewer);
  } else {
    const Result<std::vector<uint8_t>> image = ImageToShow(args.text);
    if (!image) {
      return Fail(image.error().message);
    }
    exit_code = ViewOnTerminal(*image, options, core::RunViewer);
  }
  if (!exit_code) {
    return Fail(exit_code.error().message);
  }
  return *exit_code;
}

}  // namespace

void AddViewCommand(CLI::App& app) {
  auto args = std::make_shared<ViewArguments>();
  CLI::App* view = app.add_subcommand(
      "view",
      "Show a document image, or a text file as docshow make would make it, in the terminal");
  view->add_option("FILE", args->text.text_path,
                   "A document image, or a text made into one in memory (with make's options)")
      ->required()
      ->type_name("IMAGE|TEXT");
  view->add_flag("--mono", args->mono, "Show it on a monochrome display (video mode 7)");
  view->add_flag("--watch", args->watch,
                 "Make and show the file again whenever it changes, at the same line and column; "
                 "while it cannot be made, show why");
  prepare::AddTextOptions(*view, args->text);
  AddMachineOptions(*view, args->machine);
  view->footer(
      "A file that starts with MZ is shown as a document image; any other as a text. With\n"
      "--watch the file is looked at five times a second.\n"
      "A document's command (~/X) runs only with your consent: the command line is shown and only\n"
      "y or yes runs it (--allow-commands: without asking; --no-commands: refused without "
      "asking).\n"
      "A refused command goes as when no command interpreter can be loaded. A signal that ends\n"
      "docshow while a command runs ends the command's whole process group too.\n"
      "T writes only beneath the current folder: a symbolic link that leads out of it is refused,\n"
      "names are cleaned as DOS cleans them, and the file being shown is never written.");
  view->callback([args] { SetExitCode(RunView(*args)); });
}

}  // namespace docshow::hosts
