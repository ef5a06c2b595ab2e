// The docshow command: prepares document images and shows them.
#include <CLI/CLI.hpp>
#include <string>

#include "hosts/cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"docshow: self-displaying documents for the PC text screen"};
  app.require_subcommand(1);
  app.set_version_flag("--version", docshow::hosts::kVersion);
  // A wrong command line gets one line, in the form every command's own errors take.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string("docshow: ") + e.what() + " (see docshow --help)\n";
  });
  docshow::hosts::AddImageCommands(app);
  docshow::hosts::AddViewCommand(app);
  docshow::hosts::AddPlayCommand(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return docshow::hosts::ExitCode();
}
