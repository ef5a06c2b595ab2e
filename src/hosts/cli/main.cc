// The docshow command: prepares document images and shows them.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/cli/commands.h"
#include "hosts/lint/make_warnings.h"

int main(int argc, char** argv) {
  CLI::App app{"docshow: self-displaying documents for the PC text screen"};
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
    return 1;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return docshow::hosts::ExitCode();
}
