#include "hosts/player/scripted_run.h"

#include <iostream>
#include <vector>

#include "hosts/files/file_io.h"
#include "hosts/run/command_text.h"

namespace docshow::hosts {
namespace {

// The script that --keys gives, or that the --keys-file holds (read with its bound).
Result<std::string> ReadKeyScript(const KeyScriptArguments& arguments) {
  if (arguments.keys_file.empty()) {
    return arguments.keys;
  }
  const Result<std::vector<uint8_t>> text = ReadWholeFile(arguments.keys_file, kMaxKeyScriptBytes);
  if (!text) {
    return text.error();
  }
  return std::string(text->begin(), text->end());
}

PlayOptions ScriptedRunOptions(const MachineArguments& machine, uint8_t video_mode,
                               const std::string& image_path, std::string_view command_name) {
  PlayOptions options;
  options.video_mode = video_mode;
  options.allow_commands = machine.Commands(CommandPolicy::kRefuse) == CommandPolicy::kRun;
  options.on_refused_command = [name = std::string(command_name)](
                                   std::string_view command,
                                   std::optional<std::string_view> refusal) {
    std::cerr << "docshow " << name << ": did not run the document's command ("
              << refusal.value_or("no --allow-commands") << "): " << PrintableCommand(command)
              << "\n";
  };
  options.printers = machine.Printers();
  options.image_file = image_path;
  return options;
}

}  // namespace

void AddKeyScriptOptions(CLI::App& command, KeyScriptArguments& arguments) {
  CLI::Option* keys =
      command.add_option("--keys", arguments.keys, "The key script")->type_name("SCRIPT");
  CLI::Option* keys_file =
      command.add_option("--keys-file", arguments.keys_file, "A file holding the key script")
          ->type_name("FILE");
  keys->excludes(keys_file);
}

Result<std::vector<Snapshot>> PlayScriptedRun(const std::string& image_path,
                                              const KeyScriptArguments& script,
                                              const MachineArguments& machine, uint8_t video_mode,
                                              std::string_view command_name) {
  const Result<std::vector<uint8_t>> image = ReadDocumentImage(image_path);
  if (!image) {
    return image.error();
  }
  const Result<std::string> keys = ReadKeyScript(script);
  if (!keys) {
    return keys.error();
  }
  return Play(*image, *keys, ScriptedRunOptions(machine, video_mode, image_path, command_name));
}

}  // namespace docshow::hosts
