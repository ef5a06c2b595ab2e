// The docshow command: prepares document images and shows them.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/cli/help_format.h"
#include "hosts/lint/lint_command.h"
#include "hosts/lint/make_warnings.h"
#include "hosts/player/play_command.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/image_commands.h"
#include "hosts/shot/shot_command.h"
#include "hosts/terminal/view_command.h"
#include "hosts/web/html_command.h"

namespace {

// A wrong command line exits with 2, as POSIX tools do; every other failure with 1.
constexpr int kUsageError = 2;

// The subcommand that was given, the innermost one; nullptr for none.
const CLI::App* GivenCommand(const CLI::App* app) {
  const std::vector<CLI::App*> given = app->get_subcommands();
  return given.empty() ? nullptr : given.front();
}

// One line for a wrong command line, in the form every command's own errors take. An option the
// command does not know is named as such, even when CLI11 would first miss a required argument.
std::string WrongCommandLine(const CLI::App* app, const CLI::Error& error) {
  const CLI::App* command = GivenCommand(app);
  const std::string help =
      command == nullptr ? "docshow --help" : "docshow " + command->get_name() + " --help";
  std::string message = error.what();
  for (const std::string& extra : (command != nullptr ? command : app)->remaining()) {
    if (extra.size() > 1 && extra.front() == '-') {
      message = "unknown option '" + extra + "'";
      break;
    }
  }
  return "docshow: " + message + " (see " + help + ")\n";
}

// The commands, as the Add functions register them (make, check and extract come together).
struct CommandGroup {
  std::array<std::string_view, 3> names;
  void (*add)(CLI::App& app, int& exit_code);
};
constexpr std::array<CommandGroup, 6> kCommandGroups = {{
    {{"make", "check", "extract"},
     [](CLI::App& app, int& exit_code) {
       docshow::hosts::AddImageCommands(app, exit_code, docshow::lint::MakeLintReport());
     }},
    {{"lint"}, docshow::hosts::AddLintCommand},
    {{"view"}, docshow::hosts::AddViewCommand},
    {{"play"}, docshow::hosts::AddPlayCommand},
    {{"shot"}, docshow::hosts::AddShotCommand},
    {{"html"}, docshow::hosts::AddHtmlCommand},
}};

// Registers the command the arguments name, or every command when they name none (for the
// list in --help and for a word that is no command); the one that runs leaves its exit code in
// `exit_code`. Building one command's options instead of all of them keeps the others' code and
// memory out of a start of docshow view.
void AddCommands(CLI::App& app, const std::vector<std::string>& args, int& exit_code) {
  const std::string_view given = args.empty() ? std::string_view{} : std::string_view{args.front()};
  for (const CommandGroup& group : kCommandGroups) {
    if (std::find(group.names.begin(), group.names.end(), given) != group.names.end()) {
      group.add(app, exit_code);
      return;
    }
  }
  for (const CommandGroup& group : kCommandGroups) {
    group.add(app, exit_code);
  }
}

int RunDocshow(int argc, char** argv) {
  // Named as the user calls it, not by the path the program happens to lie at.
  CLI::App app{"docshow: self-displaying documents for the PC text screen", "docshow"};
  app.formatter(std::make_shared<docshow::hosts::WrappingFormatter>(docshow::hosts::HelpWidth()));
  app.require_subcommand(1);
  app.set_version_flag("--version", docshow::prepare::kVersion);
  app.failure_message(WrongCommandLine);
  app.footer(
      "Exit status: 0 when the command did its work, 1 when it failed (said in one line on "
      "standard error), 2 for a wrong command line; lint has its own (docshow help lint). "
      "man docshow describes every command, key, tilde code and safety rule.");
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "help") {
    args.erase(args.begin());
    args.resize(std::min<size_t>(args.size(), 1));
    args.push_back("--help");
  }
  // What the command that ran gives back (0 unless it says otherwise).
  int exit_code = 0;
  AddCommands(app, args, exit_code);
  // `docshow help [COMMAND]` is `docshow [COMMAND] --help`; it is listed like the others.
  app.add_subcommand("help", "Show this help, or a command's: docshow help COMMAND")
      ->allow_extras()
      ->footer("docshow help COMMAND is docshow COMMAND --help.");
  // CLI11 would only say that a command is required; name the word it did not know.
  if (!args.empty() && args.front()[0] != '-' &&
      app.get_subcommands([&](CLI::App* command) { return command->get_name() == args.front(); })
          .empty()) {
    std::fprintf(stderr, "docshow: unknown command '%s' (see docshow --help)\n",
                 args.front().c_str());
    return kUsageError;
  }
  // A write beyond the file size limit (ulimit -f) then fails with EFBIG, and the command reports
  // it and cleans up, instead of being killed in the middle of it.
  signal(SIGXFSZ, SIG_IGN);
  try {
    // CLI11 takes the arguments last first.
    std::reverse(args.begin(), args.end());
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with 0.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunDocshow(argc, argv);
  } catch (const std::bad_alloc&) {
    // A memory limit (ulimit -v) too low for the command: said in the one line every failure
    // takes, with nothing more allocated to say it.
    std::fputs(
        "docshow: out of memory (the system, or a limit such as ulimit -v, gave too little)\n",
        stderr);
    return 1;
  }
}
