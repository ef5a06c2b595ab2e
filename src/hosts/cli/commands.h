// The subcommands of the docshow command. Each Add function registers one or more subcommands
// whose callbacks run the command and record its exit code for ExitCode.
#pragma once

namespace CLI {
class App;
}

namespace docshow::hosts {

inline constexpr const char* kVersion = "docshow 1.0.0";

// make, check, extract.
void AddImageCommands(CLI::App& app);
// view: the terminal front-end.
void AddViewCommand(CLI::App& app);
// play: the headless player.
void AddPlayCommand(CLI::App& app);

// The exit code recorded by the command that ran (0 unless it said otherwise).
int ExitCode();
void SetExitCode(int code);

}  // namespace docshow::hosts
