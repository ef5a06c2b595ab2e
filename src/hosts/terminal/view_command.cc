// docshow view: shows a document image on the terminal.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "core/viewer.h"
#include "hosts/cli/commands.h"
#include "hosts/terminal/terminal_view.h"
#include "image/check.h"
#include "platform/host_file_system.h"

namespace docshow::hosts {
namespace {

struct ViewArguments {
  std::string image_path;
  bool mono = false;
  bool no_commands = false;
  std::optional<std::string> lpt1;
  std::optional<std::string> lpt2;
};

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes;
}

int Fail(const std::string& message) {
  std::cerr << "docshow view: " << message << "\n";
  return 1;
}

int RunView(const ViewArguments& args) {
  const std::optional<std::string> file = ReadWholeFile(args.image_path);
  if (!file) {
    return Fail("cannot read " + args.image_path);
  }
  const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(file->data()),
                                       file->size());
  // Refused before anything runs, with the checker's own words.
  if (const Result<image::ImageInfo> info = image::CheckImage(image); !info) {
    return Fail(args.image_path + ": " + info.error().message);
  }
  ViewOptions options;
  options.monochrome = args.mono;
  options.allow_commands = !args.no_commands;
  options.printers = platform::PrinterSettingsFromEnvironment();
  if (args.lpt1) {
    options.printers.lpt1 = *args.lpt1;
  }
  if (args.lpt2) {
    options.printers.lpt2 = *args.lpt2;
  }
  const Result<int> exit_code = ViewOnTerminal(image, options, core::RunViewer);
  if (!exit_code) {
    return Fail(exit_code.error().message);
  }
  return *exit_code;
}

}  // namespace

void AddViewCommand(CLI::App& app) {
  auto args = std::make_shared<ViewArguments>();
  CLI::App* view = app.add_subcommand("view", "Show a document image in the terminal");
  view->add_option("IMAGE", args->image_path, "The document image")->required();
  view->add_flag("--mono", args->mono, "Show it on a monochrome display (video mode 7)");
  view->add_flag("--no-commands", args->no_commands, "Do not run commands the document starts");
  view->add_option("--lpt1", args->lpt1, "Where LPT1 goes: a file, a device or |COMMAND");
  view->add_option("--lpt2", args->lpt2, "Where LPT2 goes: a file, a device or |COMMAND");
  view->callback([args] { SetExitCode(RunView(*args)); });
}

}  // namespace docshow::hosts
