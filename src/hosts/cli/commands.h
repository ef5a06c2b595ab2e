// The subcommands of the docshow command. Each Add function registers one or more subcommands
// whose callbacks run the command and record its exit code for ExitCode.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace docshow::prepare {
struct TextOptions;
class MakeReport;
}  // namespace docshow::prepare

namespace docshow::hosts {

// DOCSHOW_VERSION comes from the project version in the build.
inline constexpr const char* kVersion = "docshow " DOCSHOW_VERSION;

// make, check, extract; make prints what `report` finds when given.
void AddImageCommands(CLI::App& app, std::shared_ptr<prepare::MakeReport> report = {});
// lint: what in a document will not do what it seems to.
void AddLintCommand(CLI::App& app);
// view: the terminal front-end.
void AddViewCommand(CLI::App& app);
// play: the headless player.
void AddPlayCommand(CLI::App& app);
// shot: pictures of the screen.
void AddShotCommand(CLI::App& app);
// html: the document as a web page.
void AddHtmlCommand(CLI::App& app);

// The exit code recorded by the command that ran (0 unless it said otherwise). Header-only, so
// that the subcommands' libraries can record it without linking the program.
inline int exit_code_of_command = 0;
inline int ExitCode() { return exit_code_of_command; }
inline void SetExitCode(int code) { exit_code_of_command = code; }

}  // namespace docshow::hosts
