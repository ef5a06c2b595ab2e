// docshow play: runs a document image headless and prints snapshots of its screen.
#include "hosts/player/play_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "hosts/player/player.h"
#include "hosts/player/scripted_run.h"
#include "hosts/prepare/document_file.h"
#include "hosts/run/run_arguments.h"
#include "hosts/usage/usage.h"

namespace docshow::hosts {
namespace {

// Holds the option values; CLI11 writes into it while parsing, before the callback runs RunPlay.
struct PlayArguments {
  prepare::TextOptions file;  // the document: an image, or a text made into one
  KeyScriptArguments script;
  int mode = 3;
  bool attributes = false;
  bool json = false;
  MachineArguments machine;
};

// Returns 1 so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "docshow play: " << message << "\n";
  return 1;
}

// Hands print to PlayScriptedRun and turns the outcome into the exit code: 0 when the run
// succeeded, otherwise 1 with a message on standard error.
int RunPlay(const PlayArguments& args, const CLI::App& command) {
  // Each snapshot is printed as it is taken: a script of many dumps is not held in memory.
  const auto print = [&args](Snapshot snapshot) -> Status {
    // --attrs has no effect together with --json: the flag goes to the text form alone.
    if (args.json) {
      std::cout << FormatSnapshotJson(snapshot) << "\n";
    } else {
      std::cout << FormatSnapshotText(snapshot, args.attributes);
    }
    // Output is buffered, so a failed write may not show before the flush. Flushing per snapshot
    // also lets a reader of the output see each one at once.
    if (!std::cout.flush()) {
      return Error{"cannot write the snapshots"};
    }
    return Ok{};
  };
  const Status played = PlayScriptedRun(args.file, command, args.script, args.machine,
                                        static_cast<uint8_t>(args.mode), "play", print);
  return played ? 0 : Fail(played.error().message);
}

}  // namespace

void AddPlayCommand(CLI::App& app, int& exit_code) {
  // Shared ownership is needed: this function returns before the command line is parsed, while the
  // options refer to fields of *args. The copy captured by the callback keeps them alive as long
  // as the subcommand.
  auto args = std::make_shared<PlayArguments>();
  CLI::App* play = app.add_subcommand(
      "play",
      "Run a document image (or a text made into one) with scripted keys and a virtual "
      "clock; print the screen");
  prepare::AddDocumentFile(*play, args->file);
  AddKeyScriptOptions(*play, args->script);
  // The range check makes RunPlay's cast of the mode to uint8_t lossless.
  play->add_option("--mode", args->mode, "The video mode the BIOS reports (default 3)")
      ->check(NumberFrom(0, 255))
      ->type_name("N");
  play->add_flag("--attrs", args->attributes, "Also print the attributes (text form)");
  play->add_flag("--json", args->json, "One JSON object per snapshot and line");
  AddMachineOptions(*play, args->machine);
  play->footer(
      "SCRIPT: items separated by white space. Keys: Esc Enter Space Tab Backspace Up Down Left\n"
      "Right Home End PgUp PgDn Ins Del F1..F12 Kp0..Kp9 KpDot, optionally after Ctrl-, Alt- or\n"
      "Shift- (also before a letter: Ctrl-S); a single letter or digit; \"text\" typed key by\n"
      "key; key:CC:SS in hex. [ keys ] are typed ahead at once; wait:N lets N ticks pass first;\n"
      "dump prints a snapshot. Each key is typed when the viewer waits for one. The clock is\n"
      "virtual: each reading of the tick count gives the next tick, from 0; N is at most\n"
      "4294967295, and a wait the viewer spends waiting for a key passes at once.\n"
      "A document's command (~/X) is refused (as when no command interpreter can be loaded, and\n"
      "said on standard error) unless --allow-commands is given. T writes only beneath the\n"
      "current folder, never through a symbolic link that leads out of it, never over the image.\n"
      "LPT1 and LPT2 go to the host's printer (lp) unless DOCSHOW_LPT1, DOCSHOW_LPT2, --lpt1 or\n"
      "--lpt2 name a target: a file, a device or |COMMAND (set but empty: no printer).");
  // exit_code is captured by reference, so the caller's variable must still exist when the command
  // line is parsed. play is a plain pointer to the subcommand, which app owns.
  play->callback([args, play, &exit_code] { exit_code = RunPlay(*args, *play); });
}

}  // namespace docshow::hosts
