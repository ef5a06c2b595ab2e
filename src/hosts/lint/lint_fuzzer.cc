// Lints arbitrary bytes as a text of the kind the first byte chooses (plain, ANSI art, Markdown),
// prints every finding as lint prints it (caret lines and JSON both), and checks what an editor
// counts on: each finding that names a place names a line of the file and a column on it.
// A reader may lint a text from anywhere, so nothing in it may crash the checks or the headless
// runs behind them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/lint/diagnostics.h"
#include "hosts/lint/load_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace docshow;
  if (size == 0) {
    return 0;
  }
  constexpr std::array<const char*, 3> kKinds = {"text", "ansi", "markdown"};
  prepare::TextOptions options;
  options.text_path = "fuzz.txt";
  options.from = kKinds[data[0] % kKinds.size()];
  options.keep_tabs = (data[0] & 0x80) != 0;
  std::string failure;
  std::optional<lint::LoadedDocument> loaded =
      lint::LoadDocumentFrom(options, std::vector<uint8_t>(data + 1, data + size), failure);
  if (!loaded) {
    return 0;  // no document (a broken image, say): lint says why and stops
  }
  std::vector<lint::Finding> findings = std::move(loaded->errors);
  for (lint::Finding& finding : lint::LintDocument(loaded->document)) {
    findings.push_back(std::move(finding));
  }
  // Where the findings go matters not; that printing them works does.
  std::FILE* out = std::fopen("/dev/null", "w");
  if (out == nullptr) {
    std::abort();
  }
  for (const bool json : {false, true}) {
    lint::DiagnosticOptions diagnostics;
    diagnostics.json = json;
    lint::DiagnosticPrinter printer(out, options.text_path, loaded->source_lines, diagnostics);
    for (const lint::Finding& finding : findings) {
      printer.Print(finding);
    }
    printer.Finish();
  }
  std::fclose(out);
  for (const lint::Finding& finding : findings) {
    const size_t line = finding.position.line;
    // Line 0 is the whole file (the title, the size); a line past the file's last is the place
    // just after it, where a code that needs more text would go on.
    if (line > loaded->source_lines.size() + 1 || (line != 0 && finding.position.column == 0)) {
      std::abort();
    }
  }
  return 0;
}
