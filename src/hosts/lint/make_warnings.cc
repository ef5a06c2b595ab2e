#include "hosts/lint/make_warnings.h"

#include "hosts/lint/load_document.h"

namespace docshow::lint {

std::vector<std::string> MakeWarnings(const prepare::TextOptions& options,
                                      const prepare::MadeDocument& made) {
  const Document document = DocumentOfText(made.source, options.source_options(), made.image);
  std::vector<std::string> lines;
  for (const Finding& finding : LintDocument(document)) {
    if (finding.severity == Severity::kWarning) {
      lines.push_back(FormatFinding(options.text_path, finding));
    }
  }
  return lines;
}

}  // namespace docshow::lint
