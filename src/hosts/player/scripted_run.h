// What the commands that run an image with scripted keys (play, shot) share: the key script on
// their command lines, given inline or in a file, and the run itself, with the options that
// follow from the emulated PC's options.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/player/player.h"
#include "hosts/prepare/document_maker.h"
#include "hosts/run/run_arguments.h"
#include "image/result.h"

namespace docshow::hosts {

// The longest a whole run may take by default, in seconds: far beyond any script a person
// writes, short enough that a run that would take hours is stopped.
inline constexpr int kDefaultTimeoutSeconds = 60;

struct KeyScriptArguments {
  std::string keys;
  std::string keys_file;
  int timeout_seconds = kDefaultTimeoutSeconds;  // 0: none
};

// Adds --keys SCRIPT and --keys-file FILE, which exclude each other, and --timeout SECONDS.
void AddKeyScriptOptions(CLI::App& command, KeyScriptArguments& arguments);

// Takes each snapshot of a run as soon as it is taken; an error stops the run.
using SnapshotSink = std::function<Status(Snapshot snapshot)>;

// The most snapshots a command takes from one run, and the option that sets it.
struct SnapshotLimit {
  size_t most = 0;  // 0: no limit
  std::string_view option;
};

// Reads the document (an image, or a text made into one: prepare::DocumentImageOfFile) and the
// key script (--keys, or the --keys-file with its
// bound) and plays them in video mode `video_mode`, handing each snapshot to `sink`; a script
// that asks for more than `limit` allows (its dumps and the final one) is refused before it runs.
// Nobody can be asked about a document's command: it runs only when the command line allows it, and
// a refused one is told on standard error in the name of `command_name`, as is each file or printer
// port that what the document wrote did not reach. T never writes the
// document's file.
Status PlayScriptedRun(const prepare::TextOptions& file, const CLI::App& command,
                       const KeyScriptArguments& script, const MachineArguments& machine,
                       uint8_t video_mode, std::string_view command_name, const SnapshotSink& sink,
                       SnapshotLimit limit = {});

}  // namespace docshow::hosts
