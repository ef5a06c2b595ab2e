// What the commands that run an image with scripted keys (play, shot) share on their command
// lines: the key script, given inline or in a file, and the options of the run that follow from
// the emulated PC's options.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

#include "hosts/player/player.h"
#include "hosts/run/run_arguments.h"
#include "image/result.h"

namespace docshow::hosts {

struct KeyScriptArguments {
  std::string keys;
  std::string keys_file;
};

// Adds --keys SCRIPT and --keys-file FILE, which exclude each other.
void AddKeyScriptOptions(CLI::App& command, KeyScriptArguments& arguments);

// The script that --keys gives, or that the --keys-file holds (read with its bound).
Result<std::string> ReadKeyScript(const KeyScriptArguments& arguments);

// The options of a run of the image at `image_path` in video mode `video_mode`. Nobody can be
// asked about a document's command: it runs only when the command line allows it, and a refused
// one is told on standard error in the name of `command_name`. T never writes the image.
PlayOptions ScriptedRunOptions(const MachineArguments& machine, uint8_t video_mode,
                               const std::string& image_path, std::string_view command_name);

}  // namespace docshow::hosts
