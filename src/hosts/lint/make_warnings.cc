/*
 * Puts lint's findings into a make run through the prepare::MakeReport interface. Errors come from
 * loading the file's bytes as lint does, warnings from checking the document that make has already
 * built. Both end in one printing step, which returns the counts and depends on the options taken
 * from the command line beforehand.
 */
#include "hosts/lint/make_warnings.h"

#include <string>

#include "hosts/lint/diagnostics.h"
#include "hosts/lint/load_document.h"

namespace docshow::lint {
namespace {

class LintReport : public prepare::MakeReport {
 public:
  void AddOptions(CLI::App& make) override { AddDiagnosticOptions(make, options_); }

  Counts ReportErrors(const prepare::TextOptions& options,
                      const std::vector<uint8_t>& file) override {
    std::string failure;
    std::optional<LoadedDocument> loaded = LoadDocumentFrom(options, file, failure);
    // Nothing is printed here and the counts stay empty, so a caller can't take empty counts as
    // proof that the text converts.
    if (!loaded || loaded->fails_outside_text) {
      return {};
    }
    return Print(options, loaded->errors, std::move(loaded->source_lines));
  }

  Counts ReportFindings(const prepare::TextOptions& options, const std::vector<uint8_t>& file,
                        const prepare::MadeDocument& made) override {
    const Document document = DocumentOfText(made.source, options.source_options(), made.image);
    std::vector<Finding> warnings;
    for (Finding& finding : LintDocument(document)) {
      // Notes go before ApplyWarningOptions sees the list, so no -W option can raise one to an
      // error.
      if (finding.severity != Severity::kNote) {
        warnings.push_back(std::move(finding));
      }
    }
    return Print(options, std::move(warnings), SourceLinesOf(file));
  }

 private:
  Counts Print(const prepare::TextOptions& options, std::vector<Finding> findings,
               std::vector<std::string> source_lines) {
    DiagnosticPrinter printer(stderr, options.text_path, std::move(source_lines), options_);
    for (const Finding& finding : ApplyWarningOptions(std::move(findings), options_)) {
      printer.Print(finding);
    }
    printer.Finish();
    return {printer.errors(), printer.warnings()};
  }

  DiagnosticOptions options_;
};

}  // namespace

std::unique_ptr<prepare::MakeReport> MakeLintReport() { return std::make_unique<LintReport>(); }

}  // namespace docshow::lint
