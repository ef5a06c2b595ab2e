// How lint's findings are shown, and which: the options lint and make share, and the printer
// that writes findings as compilers do (FILE:LINE:COL, the source line, a caret) or as JSON.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hosts/lint/finding.h"

namespace CLI {
class App;
}

namespace docshow::lint {

struct DiagnosticOptions {
  std::vector<std::string>
      warnings;            // the -W values in the order given: no-NAME, error=NAME, error
  bool caret = true;       // the source line and a caret under each finding
  bool json = false;       // one JSON object a line instead
  size_t max_errors = 20;  // errors shown before "and N more"; 0 shows all
};

// Registers -W, --no-caret, --format and --max-errors on `command`. A -W value that names no
// warning is refused as the command line is read, with the nearest name.
void AddDiagnosticOptions(CLI::App& command, DiagnosticOptions& options);

// `findings` less those that -Wno-NAME leaves out, with those that -Werror or -Werror=NAME name
// made errors; the last -W that names a finding decides.
std::vector<Finding> ApplyWarningOptions(std::vector<Finding> findings,
                                         const DiagnosticOptions& options);

// The lines of the file the author edits, as UTF-8 for a terminal: the file's own UTF-8, or each
// byte as its PC glyph when the file is not UTF-8 or `pc_characters` says it holds PC
// characters; control characters as their PC glyphs, so that nothing quoted from a file can
// drive the terminal.
std::vector<std::string> SourceLinesOf(const std::vector<uint8_t>& file,
                                       bool pc_characters = false);

// The first line of a finding as lint prints it without colour: "FILE:LINE:COL: warning: MESSAGE
// [-WNAME]" ([-Werror=NAME] for a warning made an error, nothing for an error that has no name).
std::string FindingLine(const std::string& file, const Finding& finding);

class DiagnosticPrinter {
 public:
  // Writes to `out`, in colour when `out` is a terminal (and NO_COLOR is not set).
  DiagnosticPrinter(std::FILE* out, std::string file, std::vector<std::string> source_lines,
                    const DiagnosticOptions& options);

  void Print(const Finding& finding);
  // Says how many errors --max-errors held back, if any.
  void Finish();

  size_t errors() const { return errors_; }
  size_t warnings() const { return warnings_; }

 private:
  std::FILE* out_;
  std::string file_;
  std::vector<std::string> source_lines_;
  const DiagnosticOptions& options_;
  bool colour_;
  size_t errors_ = 0;
  size_t warnings_ = 0;
};

}  // namespace docshow::lint
