/*
 * Turns the key-script options of a command line into one run of a document on the emulated PC,
 * with each snapshot passed to the caller's sink. The options are registered first, and parsing
 * the command line fills the argument structs that the run then reads. The run goes through the
 * document image, the script text, the parsed script and the count of snapshots in that order, and
 * the first step to fail returns its error before the program starts. Complaints that do not end
 * the run go to standard error under the command's name.
 */
#include "hosts/player/scripted_run.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/files/file_io.h"
#include "hosts/prepare/document_file.h"
#include "hosts/run/command_text.h"
#include "hosts/usage/usage.h"
#include "image/format.h"

namespace docshow::hosts {
namespace {

// The script that --keys gives, or that the --keys-file holds (read with its bound).
Result<std::string> ReadKeyScript(const KeyScriptArguments& arguments) {
  // The file wins when it is named. With neither option given this returns the empty `keys`, a
  // script with no items.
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
  // With no choice on the command line there is no value here, and commands are refused.
  options.commands = machine.commands.value_or(platform::CommandPolicy::kRefuse);
  // Refused by the policy, the reason is the command line's: --no-commands, or the want of
  // --allow-commands; a command docshow never runs says its own.
  const std::string by_policy = machine.commands ? "--no-commands" : "no --allow-commands";
  // The name and the reason are captured as strings of their own, because the callback is called
  // after this function has returned.
  options.on_refused_command = [name = std::string(command_name), by_policy](
                                   std::string_view command,
                                   std::optional<std::string_view> reason) {
    std::cerr << "docshow " << name << ": did not run the document's command ("
              << (reason ? std::string(*reason) : by_policy) << "): " << PrintableCommand(command)
              << "\n";
  };
  options.on_unwritten = [name = std::string(command_name)](const Unwritten& problem) {
    std::cerr << "docshow " << name << ": " << DescribeUnwritten(problem) << "\n";
  };
  options.printers = machine.Printers();
  options.image_file = image_path;
  return options;
}

}  // namespace

// The options keep references to the fields of `arguments`, so it must outlive the parsing of
// `command`.
void AddKeyScriptOptions(CLI::App& command, KeyScriptArguments& arguments) {
  CLI::Option* keys =
      command.add_option("--keys", arguments.keys, "The key script")->type_name("SCRIPT");
  CLI::Option* keys_file =
      command.add_option("--keys-file", arguments.keys_file, "A file holding the key script")
          ->type_name("FILE");
  keys->excludes(keys_file);
  command
      .add_option("--timeout", arguments.timeout_seconds,
                  "Stop the run with an error once it has taken this many seconds (default " +
                      std::to_string(kDefaultTimeoutSeconds) + "; 0: no limit)")
      ->check(NumberAtLeast(0))
      ->type_name("SECONDS");
}

Status PlayScriptedRun(const prepare::TextOptions& file, const CLI::App& command,
                       const KeyScriptArguments& script, const MachineArguments& machine,
                       uint8_t video_mode, std::string_view command_name, const SnapshotSink& sink,
                       SnapshotLimit limit) {
  const Result<std::vector<uint8_t>> image = prepare::DocumentImageOfFile(file, command);
  if (!image) {
    return image.error();
  }
  const Result<std::string> text = ReadKeyScript(script);
  if (!text) {
    return text.error();
  }
  const Result<KeyScript> keys = ParseKeyScript(*text);
  if (!keys) {
    return keys.error();
  }
  // One for each dump plus the final snapshot: "a dump b dump" gives 3. It is an upper bound,
  // since a program that ends early leaves later dumps untaken.
  const size_t asked =
      1 + static_cast<size_t>(std::count_if(keys->begin(), keys->end(), [](const ScriptItem& item) {
        return item.kind == ScriptItem::Kind::kDump;
      }));
  if (limit.most != 0 && asked > limit.most) {
    return Error{"the key script takes up to " + image::Grouped(asked) +
                 " pictures (one per dump and the last), more than the " +
                 image::Grouped(limit.most) + " that " + std::string(limit.option) + " allows"};
  }
  PlayOptions options = ScriptedRunOptions(machine, video_mode, file.text_path, command_name);
  // Set before the run so that snapshots are handed on one by one; those delivered before an error
  // stay delivered.
  options.on_snapshot = sink;
  // 0 seconds gives a zero limit, which the player takes as none.
  options.time_limit = std::chrono::seconds(script.timeout_seconds);
  if (const Result<std::vector<Snapshot>> run = Play(*image, *keys, options); !run) {
    return run.error();
  }
  return Ok{};
}

}  // namespace docshow::hosts
