/*
 * Turns lint findings into compiler-style text or JSON lines, and settles which findings are shown
 * and which count as errors. The -W values are checked while the command line is read;
 * ApplyWarningOptions later works through them in the order given, before printing. SourceLinesOf
 * and CaretLine depend on each other: one character of the file becomes one character of the
 * quoted line, so a column means the same place in both. DiagnosticPrinter counts findings as they
 * pass through Print, and Finish works from that count, so it has to come last.
 */
#include "hosts/lint/diagnostics.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <cstring>

#include "hosts/lint/warning_ids.h"
#include "hosts/player/snapshot_format.h"
#include "hosts/usage/usage.h"
#include "image/cp437.h"
#include "image/utf8.h"

namespace docshow::lint {
namespace {

constexpr std::string_view kNoPrefix = "no-";
constexpr std::string_view kErrorPrefix = "error=";

bool IsWarningName(std::string_view name) {
  for (const WarningName& known : WarningNames()) {
    if (known.name == name) {
      return true;
    }
  }
  return false;
}

// The warning name that a -W value speaks of, or empty for a bare -Werror.
std::string_view NameIn(std::string_view value) {
  // 'no-abc' and 'error=abc' both give 'abc'; a value with neither prefix comes back whole. The
  // result points into `value`, which must outlive it.
  if (value.starts_with(kNoPrefix)) {
    return value.substr(kNoPrefix.size());
  }
  if (value.starts_with(kErrorPrefix)) {
    return value.substr(kErrorPrefix.size());
  }
  return value == "error" ? std::string_view{} : value;
}

// The empty string tells CLI11 that the value is good, other text is the error it reports. Good
// values are the word 'error' and a known name behind one of the two prefixes.
std::string CheckWarningValue(const std::string& value) {
  const std::string_view name = NameIn(value);
  if (value == "error" || (value != kNoPrefix && IsWarningName(name) &&
                           (value.starts_with(kNoPrefix) || value.starts_with(kErrorPrefix)))) {
    return "";
  }
  std::string message = "'-W" + value + "' names no warning";
  if (const std::string_view nearest = NearestWarningName(name); !nearest.empty()) {
    // `name` is the tail of `value`, so dropping its length from the end leaves the prefix: a
    // misspelt 'no-abc' is answered with '-Wno-' and the nearest name.
    message += " (did you mean '-W" + value.substr(0, value.size() - name.size()) +
               std::string(nearest) + "'?)";
  } else {
    message += " (-Wno-NAME or -Werror=NAME; docshow help lint lists the names)";
  }
  return message;
}

// One sequence that does not decode makes the whole buffer count as not UTF-8. Plain ASCII and an
// empty buffer pass.
bool IsUtf8(std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const image::Utf8Decoding decoded = image::DecodeUtf8(bytes.subspan(i));
    if (decoded.status != image::Utf8Decoding::Status::kDecoded) {
      return false;
    }
    i += decoded.length;
  }
  return true;
}

// NO_COLOR works by being set, its value is not read. An unset TERM does not turn colour off, only
// the value 'dumb' does.
bool UseColour(std::FILE* out) {
  const char* term = std::getenv("TERM");
  return isatty(fileno(out)) != 0 && std::getenv("NO_COLOR") == nullptr &&
         !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

// Indexed by the value of Severity, so the order must stay error, warning, note: bold red, bold
// magenta, bold cyan.
constexpr const char* kSeverityColours[] = {"\033[1;31m", "\033[1;35m", "\033[1;36m"};
constexpr const char* kBold = "\033[1m";
constexpr const char* kCaretColour = "\033[1;32m";
constexpr const char* kPlain = "\033[0m";

// The caret line for `column` (from 1) of `line`: a tab where the line has one, so that the
// caret stands under the character in any tab setting, a space for every other character.
std::string CaretLine(const std::string& line, size_t column) {
  std::string caret;
  size_t seen = 0;
  // Stops once column - 1 characters are passed, so for a column from 1 the subtraction below
  // cannot wrap. For "a\tb" and column 3 the caret line is a space, a tab and '^'; for "ab" and
  // column 5 the loop ends with `seen` at 2 and two more spaces are added.
  for (size_t i = 0; i < line.size() && seen + 1 < column; ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte & 0xC0) == 0x80) {
      continue;  // the rest of a UTF-8 sequence
    }
    caret += byte == '\t' ? '\t' : ' ';
    ++seen;
  }
  caret.append(column - 1 - seen, ' ');  // a place past the line's end: the line end itself
  return caret + "^";
}

// An error that has a name is a warning that -Werror raised, and says so as compilers do.
std::string IdOf(const Finding& finding) {
  if (finding.id.empty()) {
    return "";
  }
  return finding.severity == Severity::kError ? " [-Werror=" + finding.id + "]"
                                              : " [-W" + finding.id + "]";
}

}  // namespace

std::string FindingLine(const std::string& file, const Finding& finding) {
  return FormatFinding(file, finding) + IdOf(finding);
}

// The options and callbacks keep references to `options`, so it must live until the command line
// has been parsed.
void AddDiagnosticOptions(CLI::App& command, DiagnosticOptions& options) {
  command
      .add_option("-W", options.warnings,
                  "-Wno-NAME leaves the findings NAME out, -Werror=NAME makes them errors, "
                  "-Werror makes every warning an error (the names are shown as [-WNAME])")
      ->type_name("no-NAME|error=NAME|error")
      ->expected(1)
      // One value for each -W: a vector option would go on to take the words after it (the
      // file, the next option's value) as more -W values.
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check([](const std::string& value) { return CheckWarningValue(value); });
  command.add_flag_callback(
      "--no-caret", [&options] { options.caret = false; },
      "Leave out the source line and the caret under each finding");
  command
      .add_option_function<std::string>(
          "--format", [&options](const std::string& format) { options.json = format == "json"; },
          "text (as compilers write, the default) or json (one object a line: file, line, "
          "column, severity, id, message, and hint where there is one)")
      ->type_name("text|json")
      ->check(hosts::OneOf({"text", "json"}));
  command
      .add_option("--max-errors", options.max_errors,
                  "Errors shown before the rest is counted (default 20; 0 shows all)")
      ->check(hosts::NumberAtLeast(0))
      ->type_name("N");
}

std::vector<Finding> ApplyWarningOptions(std::vector<Finding> findings,
                                         const DiagnosticOptions& options) {
  std::vector<Finding> kept;
  for (Finding& finding : findings) {
    // Errors pass before a -W value is looked at, so no option can hide one.
    if (finding.severity == Severity::kError) {
      kept.push_back(std::move(finding));
      continue;
    }
    bool shown = true;
    bool raised = false;
    for (const std::string& value : options.warnings) {
      const std::string_view name = NameIn(value);
      // A bare -Werror raises warnings but leaves notes alone, and it does not touch `shown`:
      // after -Wno-NAME it brings nothing back.
      if (value == "error") {
        raised = raised || finding.severity == Severity::kWarning;
      } else if (name == finding.id) {
        // A value that names the finding overrides what earlier ones set. With -Wno-NAME then
        // -Werror=NAME the finding is shown as an error, in the other order it is dropped. Naming
        // a note in -Werror=NAME raises it too.
        shown = !value.starts_with(kNoPrefix);
        raised = value.starts_with(kErrorPrefix);
      }
    }
    if (shown) {
      if (raised) {
        finding.severity = Severity::kError;
      }
      kept.push_back(std::move(finding));
    }
  }
  return kept;
}

std::vector<std::string> SourceLinesOf(const std::vector<uint8_t>& file, bool pc_characters) {
  const bool utf8 = !pc_characters && IsUtf8(file);
  // Starts with one line, so an empty file gives one empty line, and a file that ends in a line
  // break gives an empty last line.
  std::vector<std::string> lines(1);
  // The byte order mark is skipped so that it does not take up a column on the first line.
  size_t i =
      utf8 && file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF ? 3 : 0;
  for (; i < file.size(); ++i) {
    const uint8_t byte = file[i];
    if (byte == '\n' || byte == '\r') {
      // CR LF is one line break; a CR or LF alone is one as well. Counting CR LF twice would shift
      // the line numbers that Print looks up.
      if (byte == '\r' && i + 1 < file.size() && file[i + 1] == '\n') {
        ++i;
      }
      lines.emplace_back();
    } else if (byte == '\t') {
      lines.back() += '\t';
    } else if (byte < 0x20 || byte == 0x7F || !utf8) {
      lines.back() += image::Cp437ToUtf8({&byte, 1});
    } else if (byte == 0xC2 && i + 1 < file.size() && file[i + 1] >= 0x80 && file[i + 1] < 0xA0) {
      lines.back() += "\xEF\xBF\xBD";  // a C1 control, which a terminal may take as a command
      ++i;
    } else {
      lines.back() += static_cast<char>(byte);
    }
  }
  return lines;
}

// `options` is kept by reference and must outlive the printer. JSON turns colour off even on a
// terminal, as escape codes would break the objects.
DiagnosticPrinter::DiagnosticPrinter(std::FILE* out, std::string file,
                                     std::vector<std::string> source_lines,
                                     const DiagnosticOptions& options)
    : out_(out),
      file_(std::move(file)),
      source_lines_(std::move(source_lines)),
      options_(options),
      colour_(!options.json && UseColour(out)) {}

void DiagnosticPrinter::Print(const Finding& finding) {
  const bool error = finding.severity == Severity::kError;
  // Counted before anything is held back, so errors() and the exit status built on it include
  // errors that --max-errors hides.
  errors_ += error ? 1 : 0;
  warnings_ += finding.severity == Severity::kWarning ? 1 : 0;
  const int severity = static_cast<int>(finding.severity);
  // JSON output returns before the --max-errors test, so every finding is written, and the caret
  // option has no effect on it.
  if (options_.json) {
    std::string line = "{\"file\": ";
    hosts::AppendJsonString(line, file_);
    line += ", \"line\": " + std::to_string(finding.position.line) +
            ", \"column\": " + std::to_string(finding.position.column) + ", \"severity\": \"" +
            SeverityName(finding.severity) + "\", \"id\": ";
    if (finding.id.empty()) {
      line += "null";
    } else {
      hosts::AppendJsonString(line, finding.id);
    }
    line += ", \"message\": ";
    hosts::AppendJsonString(line, finding.message);
    if (!finding.hint.empty()) {
      line += ", \"hint\": ";
      hosts::AppendJsonString(line, finding.hint);
    }
    std::fprintf(out_, "%s}\n", line.c_str());
    return;
  }
  // With a limit of 20 the 21st error is the first held back, together with its source line and
  // hint. Warnings and notes after it are still printed.
  if (error && options_.max_errors != 0 && errors_ > options_.max_errors) {
    return;
  }
  const std::string place = PlaceOf(file_, finding);
  if (colour_) {
    std::fprintf(out_, "%s%s %s%s:%s%s %s%s%s\n", kBold, place.c_str(), kSeverityColours[severity],
                 SeverityName(finding.severity), kPlain, kBold, finding.message.c_str(),
                 IdOf(finding).c_str(), kPlain);
  } else {
    std::fprintf(out_, "%s\n", FindingLine(file_, finding).c_str());
  }
  if (options_.caret && finding.position.line != 0 &&
      finding.position.line <= source_lines_.size()) {
    const std::string& line = source_lines_[finding.position.line - 1];
    std::fprintf(out_, "%s\n%s%s%s\n", line.c_str(), colour_ ? kCaretColour : "",
                 CaretLine(line, finding.position.column).c_str(), colour_ ? kPlain : "");
  }
  // The hint is printed as a note at the same place, but it is part of its finding and adds to no
  // count.
  if (!finding.hint.empty()) {
    const int note = static_cast<int>(Severity::kNote);
    if (colour_) {
      std::fprintf(out_, "%s%s %s%s:%s %s\n", kBold, place.c_str(), kSeverityColours[note],
                   SeverityName(Severity::kNote), kPlain, finding.hint.c_str());
    } else {
      std::fprintf(out_, "%s %s: %s\n", place.c_str(), SeverityName(Severity::kNote),
                   finding.hint.c_str());
    }
  }
}

void DiagnosticPrinter::Finish() {
  if (!options_.json && options_.max_errors != 0 && errors_ > options_.max_errors) {
    // The test above makes this at least 1: 23 errors with a limit of 20 leave 3.
    const size_t more = errors_ - options_.max_errors;
    std::fprintf(out_, "%s: and %zu more %s (--max-errors 0 shows them all)\n", file_.c_str(), more,
                 more == 1 ? "error" : "errors");
  }
}

}  // namespace docshow::lint
