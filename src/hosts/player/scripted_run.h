// What the commands that run an image with scripted keys (play, shot) share: the key script on
// their command lines, given inline or in a file, and the run itself, with the options that
// follow from the emulated PC's options.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/player/player.h"
#include "hosts/prepare/document_maker.h"
#include "hosts/run/run_arguments.h"
#include "image/result.h"

namespace docshow::hosts {

struct KeyScriptArguments {
  std::string keys;
  std::string keys_file;
};

// Adds --keys SCRIPT and --keys-file FILE, which exclude each other.
void AddKeyScriptOptions(CLI::App& command, KeyScriptArguments& arguments);

// Reads the document (an image, or a text made into one: prepare::DocumentImageOfFile) and the
// key script (--keys, or the --keys-file with its bound) and plays them in video mode
// `video_mode`: the snapshots, or what went wrong. Nobody
// can be asked about a document's command: it runs only when the command line allows it, and a
// refused one is told on standard error in the name of `command_name`. T never writes the
// document's file.
Result<std::vector<Snapshot>> PlayScriptedRun(const prepare::TextOptions& file,
                                              const CLI::App& command,
                                              const KeyScriptArguments& script,
                                              const MachineArguments& machine, uint8_t video_mode,
                                              std::string_view command_name);

}  // namespace docshow::hosts
