// docshow shot: pictures of a document image's screen as PNG files.
#include "hosts/shot/shot_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/file_io.h"
#include "hosts/pc_display/screen_pixels.h"
#include "hosts/player/player.h"
#include "hosts/player/scripted_run.h"
#include "hosts/prepare/document_file.h"
#include "hosts/run/run_arguments.h"
#include "hosts/shot/png_image.h"
#include "hosts/shot/shot.h"
#include "hosts/usage/usage.h"

namespace docshow::hosts {
namespace {

constexpr uint8_t kMonochromeMode = 7;

// The most pictures a run writes unless --max-pictures says otherwise: a script's slip (a dump
// in a loop of a generated script) does not fill a disk with fsynced files.
constexpr size_t kDefaultMaxPictures = 1000;

struct ShotArguments {
  prepare::TextOptions file;  // the document: an image, or a text made into one
  KeyScriptArguments script;
  std::string output_path;
  bool mono = false;
  size_t max_pictures = kDefaultMaxPictures;
  MachineArguments machine;
};

int Fail(const std::string& message) {
  std::cerr << "docshow shot: " << message << "\n";
  return 1;
}

// Writes the picture of `snapshot` to `path`, never over one of the run's own inputs.
Status WritePicture(const ShotArguments& args, const Snapshot& snapshot, const std::string& path) {
  const NamedInput inputs[] = {{args.file.text_path, "the image"},
                               {args.script.keys_file, "the key script"}};
  if (const Status fresh = RefuseOverwritingInputs(path, inputs); !fresh) {
    return fresh;
  }
  const std::vector<uint8_t> pixels = DrawScreenPixels(snapshot.screen);
  const Result<std::vector<uint8_t>> png =
      EncodePng(pixels, kScreenWidthPixels, kScreenHeightPixels);
  if (!png) {
    return png.error();
  }
  return WriteOutputFile(path, *png);
}

int RunShot(const ShotArguments& args, const CLI::App& command) {
  // Pictures are written as they are taken. The first waits for the second, which tells whether
  // the run gives one picture (PAGE.png) or several (PAGE-1.png, PAGE-2.png...).
  std::optional<Snapshot> first;
  int taken = 0;
  const auto write = [&](Snapshot snapshot) -> Status {
    ++taken;
    if (taken == 1) {
      first = std::move(snapshot);
      return Ok{};
    }
    if (taken == 2) {
      if (Status written = WritePicture(args, *first, NumberedPicturePath(args.output_path, 1));
          !written) {
        return written;
      }
      first.reset();
    }
    return WritePicture(args, snapshot, NumberedPicturePath(args.output_path, taken));
  };
  const Status played = PlayScriptedRun(args.file, command, args.script, args.machine,
                                        args.mono ? kMonochromeMode : uint8_t{3}, "shot", write,
                                        {args.max_pictures, "--max-pictures"});
  if (!played) {
    return Fail(played.error().message);
  }
  if (first) {
    if (const Status written = WritePicture(args, *first, args.output_path); !written) {
      return Fail(written.error().message);
    }
  }
  return 0;
}

}  // namespace

void AddShotCommand(CLI::App& app, int& exit_code) {
  auto args = std::make_shared<ShotArguments>();
  CLI::App* shot = app.add_subcommand(
      "shot",
      "Run a document image (or a text made into one) with scripted keys and draw its "
      "screen into a PNG picture");
  prepare::AddDocumentFile(*shot, args->file);
  AddKeyScriptOptions(*shot, args->script);
  shot->add_option("-o,--output", args->output_path, "The PNG file to write")
      ->required()
      ->type_name("PAGE.png");
  shot->add_flag("--mono", args->mono, "Show it on the monochrome display (video mode 7)");
  shot->add_option("--max-pictures", args->max_pictures,
                   "Refuse a script that would take more pictures than this (default " +
                       std::to_string(kDefaultMaxPictures) + ")")
      ->check(NumberAtLeast(1))
      ->type_name("N");
  AddMachineOptions(*shot, args->machine);
  shot->footer(
      "The picture is 640x400: 80x25 cells of 8x16 pixels in the VGA's font and colours, with\n"
      "the cursor and blinking characters shown. It is taken when the script is used up and the\n"
      "viewer waits for a key, or when the program ends. A script with dump items gives one\n"
      "picture per dump and one for the end, numbered: PAGE-1.png, PAGE-2.png... -o is\n"
      "written as make writes it. A document's command (~/X) is refused (as when no command\n"
      "interpreter can be loaded, and said on standard error) unless --allow-commands is given.\n"
      "T writes only beneath the current folder, never through a symbolic link that leads out of\n"
      "it, never over the image. The printer ports go as for play.");
  shot->callback([args, shot, &exit_code] { exit_code = RunShot(*args, *shot); });
}

}  // namespace docshow::hosts
