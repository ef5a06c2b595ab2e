// docshow lint: what in a document will not do what it seems to, as a compiler would say it.
#include "hosts/lint/lint_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/file_io.h"
#include "hosts/lint/diagnostics.h"
#include "hosts/lint/load_document.h"
#include "hosts/lint/warning_ids.h"
#include "image/check.h"

namespace docshow::hosts {
namespace {

// Exit statuses, as the help footer promises them; 0 means no error or warning.
constexpr int kFound = 1;
constexpr int kCannotRead = 2;

// Every finding of the file that lint reports, errors first, as -W leaves them; nullopt, with
// `failure` set, when it is no document.
std::optional<lint::LoadedDocument> Load(const prepare::TextOptions& options,
                                         std::vector<uint8_t> file,
                                         const lint::DiagnosticOptions& diagnostics,
                                         std::vector<lint::Finding>& findings,
                                         std::string& failure) {
  std::optional<lint::LoadedDocument> loaded =
      lint::LoadDocumentFrom(options, std::move(file), failure);
  if (!loaded) {
    return loaded;
  }
  // Errors from loading go in front. LintDocument sorts its own findings by place, and the two
  // lists are not merged.
  findings = std::move(loaded->errors);
  for (lint::Finding& finding : lint::LintDocument(loaded->document)) {
    findings.push_back(std::move(finding));
  }
  // Runs after both lists are joined, so the -W values see the findings of loading and linting
  // alike.
  findings = lint::ApplyWarningOptions(std::move(findings), diagnostics);
  return loaded;
}

int RunLint(const prepare::TextOptions& options, const lint::DiagnosticOptions& diagnostics,
            const CLI::App& command) {
  Result<std::vector<uint8_t>> file =
      hosts::ReadWholeFile(options.text_path, hosts::kMaxTextFileBytes);
  if (!file) {
    std::fprintf(stderr, "docshow lint: %s\n", file.error().message.c_str());
    return kCannotRead;
  }
  // Has to look at the bytes here, because the call to Load below moves them away.
  if (image::HasProgramSignature(*file)) {
    prepare::RefuseTextOptionsForImage(command, options.text_path);
  }
  std::string failure;
  std::vector<lint::Finding> findings;
  std::optional<lint::LoadedDocument> loaded =
      Load(options, std::move(*file), diagnostics, findings, failure);
  if (!loaded) {
    std::fprintf(stderr, "docshow lint: %s\n", failure.c_str());
    return kCannotRead;
  }
  // The source lines are moved out of `loaded`, which is not needed after this. The printer keeps
  // a reference to `diagnostics`, which outlives it as the caller's object.
  lint::DiagnosticPrinter printer(stdout, options.text_path, std::move(loaded->source_lines),
                                  diagnostics);
  for (const lint::Finding& finding : findings) {
    printer.Print(finding);
  }
  printer.Finish();
  // Counts what -W left: -Wno-NAME on the sole warning gives 0, and -Werror=NAME on a note gives
  // 1. Notes are in neither count. Errors hidden by --max-errors are.
  return printer.errors() + printer.warnings() > 0 ? kFound : 0;
}

}  // namespace

void AddLintCommand(CLI::App& app, int& exit_code) {
  // Shared because parsing happens after this function returns: the options write into these
  // objects, and the callback's copies of the pointers keep them alive. `exit_code` is held by
  // reference, so the caller must keep it until parsing is over.
  auto options = std::make_shared<prepare::TextOptions>();
  auto diagnostics = std::make_shared<lint::DiagnosticOptions>();
  CLI::App* lint = app.add_subcommand(
      "lint", "Find the tilde codes in a text or image that will not do what they seem to");
  lint->add_option("FILE", options->text_path,
                   "A text, read as docshow make reads it (with the same options), or a "
                   "document image")
      ->required()
      ->type_name("TEXT|IMAGE");
  prepare::AddTextOptions(*lint, *options);
  lint::AddDiagnosticOptions(*lint, *diagnostics);
  // Built from the same table that CheckWarningValue looks names up in, so the help lists just the
  // names that -W accepts. Entries read 'name: about' with '; ' between them.
  std::string names;
  for (const lint::WarningName& name : lint::WarningNames()) {
    names += (names.empty() ? "" : "; ") + std::string(name.name) + ": " + std::string(name.about);
  }
  lint->footer(
      "Each finding is FILE:LINE:COL: error|warning|note: MESSAGE [-WNAME], lines and columns "
      "counted from 1 in the text as you edit it (a tab and a UTF-8 character count one column), "
      "then the source line with a caret under the column (not with --no-caret) and, where there "
      "is one clear way to mend it, a note that says how. Errors stop docshow make (every one is "
      "listed, up to --max-errors); warnings are codes that will not do what they seem to, and a "
      "text that is not UTF-8 whose words read as the PC's characters the way a Latin-1 text "
      "does (\"CafΘ\"), with the --encoding that reads it; notes are worth knowing but often "
      "meant (each character --translit stood in for, '○' kept as the tab byte). Restarts "
      "without end are found by running the viewer headless from the first screen, each page and "
      "each label (commands are never run; a chain still going after 20 million of the viewer's "
      "calls is named where it starts). The names, for -Wno-NAME and -Werror=NAME: " +
      names +
      ". Exit status: 0 with no error or warning (notes alone included), 1 when there is one, 2 "
      "when the file cannot be read or is a broken image, or the command line is wrong.");
  // CLI11 runs this once the subcommand has been parsed, so the options are filled in by then. The
  // status goes out through `exit_code`, as the callback returns nothing.
  lint->callback([options, diagnostics, lint, &exit_code] {
    exit_code = RunLint(*options, *diagnostics, *lint);
  });
}

// Lint for a caller that wants lines and counts instead of printed output. The lines are the
// uncoloured first lines, without source line, caret or hint.
prepare::TextFindings LintFindings(const prepare::TextOptions& options,
                                   const std::vector<uint8_t>& file) {
  // No -W values, so nothing is dropped or raised. The default limit of 20 errors plays no part,
  // since it is DiagnosticPrinter that applies it.
  const lint::DiagnosticOptions defaults;
  std::string failure;
  std::vector<lint::Finding> findings;
  prepare::TextFindings found;
  // Load takes the bytes by value, so the caller's `file` is copied and stays as it was. When they
  // make no document the result is returned as it was created, and the text in `failure` is not
  // passed on.
  if (!Load(options, file, defaults, findings, failure)) {
    return found;
  }
  for (const lint::Finding& finding : findings) {
    found.lines.push_back(lint::FindingLine(options.text_path, finding));
    // Each finding adds to one of the three counts, so together they grow by as many as there are
    // lines.
    found.errors += finding.severity == lint::Severity::kError ? 1 : 0;
    found.warnings += finding.severity == lint::Severity::kWarning ? 1 : 0;
    found.notes += finding.severity == lint::Severity::kNote ? 1 : 0;
  }
  return found;
}

}  // namespace docshow::hosts
