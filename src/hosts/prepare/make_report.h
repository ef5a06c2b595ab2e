// What docshow make says about a text beyond whether it could make the image: lint's findings,
// printed the way lint prints them. An interface, so that make need not link lint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/prepare/document_maker.h"

namespace CLI {
class App;
}

namespace docshow::prepare {

class MakeReport {
 public:
  struct Counts {
    size_t errors = 0;
    size_t warnings = 0;
  };

  virtual ~MakeReport() = default;
  // Registers the options that choose what is reported and how (on `make`).
  virtual void AddOptions(CLI::App& make) = 0;
  // For a text that could not be made: prints every error that stops make, found in `file`
  // (the bytes of options.text_path), and counts them; none when the failure is not the text's.
  virtual Counts ReportErrors(const TextOptions& options, const std::vector<uint8_t>& file) = 0;
  // For a text that was made: prints lint's warnings (and those -Werror made errors).
  virtual Counts ReportFindings(const TextOptions& options, const std::vector<uint8_t>& file,
                                const MadeDocument& made) = 0;
};

}  // namespace docshow::prepare
