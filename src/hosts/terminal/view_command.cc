// docshow view: shows a document image on the terminal.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/viewer.h"
#include "hosts/cli/commands.h"
#include "hosts/cli/run_arguments.h"
#include "hosts/terminal/terminal_view.h"

namespace docshow::hosts {
namespace {

struct ViewArguments {
  std::string image_path;
  bool mono = false;
  MachineArguments machine;
};

int Fail(const std::string& message) {
  std::cerr << "docshow view: " << message << "\n";
  return 1;
}

int RunView(const ViewArguments& args) {
  const Result<std::vector<uint8_t>> image = ReadDocumentImage(args.image_path);
  if (!image) {
    return Fail(image.error().message);
  }
  ViewOptions options;
  options.monochrome = args.mono;
  options.commands = args.machine.Commands(CommandPolicy::kAsk);
  options.printers = args.machine.Printers();
  options.image_file = args.image_path;
  const Result<int> exit_code = ViewOnTerminal(*image, options, core::RunViewer);
  if (!exit_code) {
    return Fail(exit_code.error().message);
  }
  return *exit_code;
}

}  // namespace

void AddViewCommand(CLI::App& app) {
  auto args = std::make_shared<ViewArguments>();
  CLI::App* view = app.add_subcommand("view", "Show a document image in the terminal");
  view->add_option("IMAGE", args->image_path, "The document image")->required()->type_name("");
  view->add_flag("--mono", args->mono, "Show it on a monochrome display (video mode 7)");
  AddMachineOptions(*view, args->machine);
  view->footer(
      "A document's command (~/X) runs only with your consent: the command line is shown and only\n"
      "y or yes runs it (--allow-commands: without asking; --no-commands: refused without "
      "asking).\n"
      "A refused command goes as when no command interpreter can be loaded. A signal that ends\n"
      "docshow while a command runs ends the command's whole process group too.\n"
      "T writes only beneath the current folder: a symbolic link that leads out of it is refused,\n"
      "names are cleaned as DOS cleans them, and the image being shown is never written.");
  view->callback([args] { SetExitCode(RunView(*args)); });
}

}  // namespace docshow::hosts
