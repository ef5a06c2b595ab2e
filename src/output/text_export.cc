#include "output/text_export.h"

namespace docshow::output {

// Placeholder until writing the text out is built.
core::Next TextExport::Run() { return {core::Step::kFullRedraw}; }

}  // namespace docshow::output
