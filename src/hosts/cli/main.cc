// The docshow command: prepares document images and shows them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/cli/commands.h"
#include "hosts/lint/make_warnings.h"

namespace {

// A wrong command line exits with 2, as POSIX tools do; every other failure with 1.
constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
  // Named as the user calls it, not by the path the program happens to lie at.
  CLI::App app{"docshow: self-displaying documents for the PC text screen", "docshow"};
  app.require_subcommand(1);
  app.set_version_flag("--version", docshow::hosts::kVersion);
  // A wrong command line gets one line, in the form every command's own errors take.
  app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
    // Point at the help of the command that was given, if one was.
    const std::vector<CLI::App*> given = failed->get_subcommands();
    const std::string help =
        given.empty() ? "docshow --help" : "docshow " + given.front()->get_name() + " --help";
    return std::string("docshow: ") + e.what() + " (see " + help + ")\n";
  });
  docshow::hosts::AddImageCommands(app, docshow::lint::MakeWarnings);
  docshow::hosts::AddLintCommand(app);
  docshow::hosts::AddViewCommand(app);
  docshow::hosts::AddPlayCommand(app);
  docshow::hosts::AddShotCommand(app);
  docshow::hosts::AddHtmlCommand(app);
  // CLI11 would only say that a command is required; name the word it did not know.
  if (argc > 1 && argv[1][0] != '-' &&
      app.get_subcommands([&](CLI::App* command) { return command->get_name() == argv[1]; })
          .empty()) {
    std::fprintf(stderr, "docshow: unknown command '%s' (see docshow --help)\n", argv[1]);
    return kUsageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with 0.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  return docshow::hosts::ExitCode();
}
