// The docshow command: prepares document images and shows them.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "hosts/cli/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"docshow: self-displaying documents for the PC text screen"};
  app.require_subcommand(1);
  app.set_version_flag("--version", docshow::hosts::kVersion);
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
