// docshow lint: what in a document will not do what it seems to, as a compiler would say it.
#include "hosts/lint/lint_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "hosts/lint/diagnostics.h"
#include "hosts/lint/load_document.h"

namespace docshow::hosts {
namespace {

constexpr int kFound = 1;
constexpr int kCannotRead = 2;

int RunLint(const prepare::TextOptions& options, const lint::DiagnosticOptions& diagnostics) {
  std::string failure;
  std::optional<lint::LoadedDocument> loaded = lint::LoadDocument(options, failure);
  if (!loaded) {
    std::fprintf(stderr, "docshow: %s\n", failure.c_str());
    return kCannotRead;
  }
  std::vector<lint::Finding> findings = std::move(loaded->errors);
  for (lint::Finding& finding : lint::LintDocument(loaded->document)) {
    findings.push_back(std::move(finding));
  }
  lint::DiagnosticPrinter printer(stdout, options.text_path, std::move(loaded->source_lines),
                                  diagnostics);
  for (const lint::Finding& finding : lint::ApplyWarningOptions(std::move(findings), diagnostics)) {
    printer.Print(finding);
  }
  printer.Finish();
  return printer.errors() + printer.warnings() > 0 ? kFound : 0;
}

}  // namespace

void AddLintCommand(CLI::App& app, int& exit_code) {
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
  lint->footer(
      "Each finding is one line, FILE:LINE:COL: error|warning|note: MESSAGE, lines and columns "
      "counted from 1 in the text as you edit it (a tab and a UTF-8 character count one column). "
      "Errors stop docshow make; warnings are codes that will not do what they seem to: broken "
      "colour codes and stray tildes, unknown command letters, arguments without '}' or longer "
      "than the viewer takes, jumps and function keys with no such label, '~/O' without '~/N', "
      "'~/P' without '~/R', '~/Q' on the first page, every '~/X' with the command it runs, and "
      "restarts without end, found by running the viewer headless from the first screen, each "
      "page and each label (commands are never run), and a text that is not UTF-8 whose words "
      "read as the PC's characters the way a Latin-1 text does (\"CafΘ\"), with the --encoding "
      "that reads it. Notes: lines wider than 80 columns, a label that only a second key press "
      "reaches, each character --translit stood in for, '○' kept as the tab byte. Exit status: 0 "
      "with no error or warning (notes "
      "alone included), 1 when there is one, 2 when the file cannot be read or is a broken image, "
      "or the command line is wrong.");
  lint->callback(
      [options, diagnostics, &exit_code] { exit_code = RunLint(*options, *diagnostics); });
}

}  // namespace docshow::hosts
