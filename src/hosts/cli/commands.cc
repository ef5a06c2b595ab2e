#include "hosts/cli/commands.h"

#include <CLI/CLI.hpp>

namespace docshow::hosts {
namespace {
int exit_code = 0;
}  // namespace

int ExitCode() { return exit_code; }
void SetExitCode(int code) { exit_code = code; }

// Placeholders until each front-end registers its own subcommands.
void AddImageCommands(CLI::App&) {}
void AddViewCommand(CLI::App&) {}
void AddPlayCommand(CLI::App&) {}

}  // namespace docshow::hosts
