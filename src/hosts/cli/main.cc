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

#include "hosts/cli/completion.h"
#include "hosts/cli/help_format.h"
#include "hosts/cli/help_sheets.h"
#include "hosts/lint/lint_command.h"
#include "hosts/lint/make_warnings.h"
#include "hosts/player/play_command.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/image_commands.h"
#include "hosts/shot/shot_command.h"
#include "hosts/terminal/view_command.h"
#include "hosts/usage/usage.h"
#include "hosts/web/html_command.h"

namespace {

// A wrong command line exits with 2, as POSIX tools do; every other failure with 1.
constexpr int kUsageError = 2;

// The subcommand that was given, the innermost one; nullptr for none.
const CLI::App* GivenCommand(const CLI::App* app) {
  const std::vector<CLI::App*> given = app->get_subcommands();
  return given.empty() ? nullptr : given.front();
}

// Every name that the options of `command` go by on the command line.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) {
      names.push_back("--" + name);
    }
    for (const std::string& name : option->get_snames()) {
      names.push_back("-" + name);
    }
  }
  return names;
}

// The option of `command` that CLI11 names at the start of `message` ("--title: ..."), if any.
const CLI::Option* OptionNamedIn(const CLI::App& command, std::string_view message) {
  for (const CLI::Option* option : command.get_options()) {
    const std::string name = option->get_name();
    if (!name.empty() && message.starts_with(name) &&
        message.substr(name.size()).starts_with(":")) {
      return option;
    }
  }
  return nullptr;
}

// "one argument too many: 'x'", or "arguments too many: 'x' 'y'", for words nothing takes.
std::string TooManyArguments(const std::vector<std::string>& extras) {
  std::string list;
  for (const std::string& extra : extras) {
    list += (list.empty() ? "'" : " '") + extra + "'";
  }
  return (extras.size() == 1 ? "one argument too many: " : "arguments too many: ") + list;
}

// What is wrong with the command line, in docshow's words rather than CLI11's.
std::string WhatIsWrong(const CLI::App& app, const CLI::App* command, const CLI::Error& error) {
  const CLI::App& given = command != nullptr ? *command : app;
  std::vector<std::string> extras;
  for (const std::string& extra : given.remaining()) {
    // An option the command does not know is named as such, even when CLI11 would first miss a
    // required argument.
    if (extra.size() > 1 && extra.front() == '-') {
      return "unknown option '" + extra + "'" +
             docshow::hosts::DidYouMean(extra, OptionNames(given));
    }
    extras.push_back(extra);
  }
  const std::string_view message = error.what();
  if (dynamic_cast<const docshow::hosts::UsageError*>(&error) != nullptr ||
      dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    return std::string(message);  // docshow's own words: its checks of values, its commands
  }
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    if (command == nullptr) {
      return "no command given";
    }
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_required() && option->count() == 0) {
        return option->get_name() + " is missing";
      }
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    if (const CLI::Option* option = OptionNamedIn(given, message)) {
      return option->get_name() + " needs a value (" + option->get_type_name() + ")";
    }
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) {
    if (const size_t at = message.find(" excludes "); at != std::string_view::npos) {
      return std::string(message.substr(0, at)) + " and " + std::string(message.substr(at + 10)) +
             " cannot be given together";
    }
  }
  if (!extras.empty()) {
    return TooManyArguments(extras);
  }
  return "the command line is wrong";
}

// One line for a wrong command line, in the form every command's own errors take.
std::string WrongCommandLine(const CLI::App* app, const CLI::Error& error) {
  const CLI::App* command = GivenCommand(app);
  const std::string name = command == nullptr ? "docshow" : "docshow " + command->get_name();
  return name + ": " + WhatIsWrong(*app, command, error) + " (see " + name + " --help)\n";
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
    {{"view"},
     [](CLI::App& app, int& exit_code) {
       docshow::hosts::AddViewCommand(app, exit_code, docshow::hosts::LintFindings);
     }},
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

// docshow help TOPIC for the topics that are no command: one screen each.
struct HelpSheet {
  std::string_view topic;
  std::array<const docshow::hosts::SheetTable*, 2> tables;
};
constexpr std::array<HelpSheet, 2> kHelpSheets = {{
    {"codes", {&docshow::hosts::kTildeCodeTable, nullptr}},
    {"keys", {&docshow::hosts::kViewerKeyTable, &docshow::hosts::kPromptKeyTable}},
}};

// The tables of `sheet` as text `width` columns wide: each meaning in a second column.
std::string SheetText(const HelpSheet& sheet, size_t width) {
  constexpr size_t kMeaningColumn = 18;
  std::string text;
  for (const docshow::hosts::SheetTable* table : sheet.tables) {
    if (table == nullptr) {
      continue;
    }
    text += (text.empty() ? "" : "\n") + std::string(table->heading) + "\n";
    for (const docshow::hosts::SheetRow& row : table->rows) {
      std::string line = "  " + std::string(row.words);
      line += std::string(line.size() + 2 > kMeaningColumn ? 2 : kMeaningColumn - line.size(), ' ');
      // The meaning wrapped beneath itself; the first line already holds the words.
      const std::string meaning = docshow::hosts::WrapText(
          std::string(line.size(), 'x') + " " + std::string(row.meaning), width, kMeaningColumn);
      text += line + meaning.substr(line.size() + 1) + "\n";
    }
    // The paragraph after a table belongs to it: no blank line between, so that the keys fit
    // one 24-row terminal with the prompt below them.
    text += docshow::hosts::WrapText(table->after, width) + "\n";
  }
  return text;
}

// docshow completion SHELL, made from the option tables of every command.
void AddCompletionCommand(CLI::App& app) {
  auto shell = std::make_shared<std::string>();
  CLI::App* completion = app.add_subcommand(
      "completion", "Print the command-line completion of docshow for bash, zsh or fish");
  completion->add_option("SHELL", *shell, "bash, zsh or fish")
      ->required()
      ->check(docshow::hosts::OneOf(docshow::hosts::CompletionShells()));
  completion->footer(
      "cmake --install puts the three where the shells look for them (bash-completion, zsh's "
      "vendor-completions, fish's vendor_completions.d). To try one without installing: "
      "source <(docshow completion bash); zsh the same, after compinit; fish: docshow completion "
      "fish | source.");
  completion->callback([&app, shell] {
    std::fputs(docshow::hosts::CompletionScript(app, *shell).value_or("").c_str(), stdout);
  });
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
  // The sheets: what an author and a reader look up most, in one screen each.
  if (args.size() == 2 && args.front() == "help") {
    for (const HelpSheet& sheet : kHelpSheets) {
      if (args.back() == sheet.topic) {
        std::fputs(SheetText(sheet, docshow::hosts::HelpWidth()).c_str(), stdout);
        return 0;
      }
    }
  }
  if (!args.empty() && args.front() == "help") {
    args.erase(args.begin());
    // help takes one topic; a word after it is a mistake, not something to ignore (a --help
    // after it asks for the same help).
    std::vector<std::string> extras;
    for (size_t k = 1; k < args.size(); ++k) {
      if (args[k] != "--help" && args[k] != "-h") {
        extras.push_back(args[k]);
      }
    }
    if (!extras.empty()) {
      std::fprintf(stderr, "docshow help: %s (see docshow help --help)\n",
                   TooManyArguments(extras).c_str());
      return kUsageError;
    }
    args.resize(std::min<size_t>(args.size(), 1));
    args.push_back("--help");
  }
  // What the command that ran gives back (0 unless it says otherwise).
  int exit_code = 0;
  AddCommands(app, args, exit_code);
  // `docshow help [COMMAND]` is `docshow [COMMAND] --help`; it is listed like the others.
  app.add_subcommand("help",
                     "Show this help, or a command's: docshow help COMMAND; docshow help codes "
                     "and docshow help keys show the tilde codes and the reader's keys")
      ->allow_extras()
      ->footer("docshow help COMMAND is docshow COMMAND --help.");
  AddCompletionCommand(app);
  // CLI11 would only say that a command is required; name the word it did not know.
  if (!args.empty() && args.front()[0] != '-' &&
      app.get_subcommands([&](CLI::App* command) { return command->get_name() == args.front(); })
          .empty()) {
    std::vector<std::string> commands;
    for (const CLI::App* command : app.get_subcommands({})) {
      commands.push_back(command->get_name());
    }
    std::fprintf(stderr, "docshow: unknown command '%s'%s (see docshow --help)\n",
                 args.front().c_str(), docshow::hosts::DidYouMean(args.front(), commands).c_str());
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
