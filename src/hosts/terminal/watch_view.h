// docshow view --watch: the document made again and shown again whenever its file changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/prepare/text_findings.h"
#include "hosts/terminal/terminal_view.h"
#include "image/result.h"

namespace docshow::hosts {

// Makes the image to show from the file as it now is; an error in the words of docshow make.
using ImageMaker = std::function<Result<std::vector<uint8_t>>()>;

// The file watched, what makes it into a document image, and what lint finds in it.
struct WatchedFile {
  std::string path;
  ImageMaker make;
  std::function<prepare::TextFindings()> lint;
};

// Shows what `file.make` gives on the terminal, like ViewOnTerminal, and whenever the file
// changes makes it again and shows the new image as a reader reaches the place they were at: from
// the top, then at the same line and column (where the new document still has them). While the
// file cannot be made, its error is shown in place of the document. What `file.lint` finds is
// listed in the rows a taller terminal has below the screen, and counted in the window title.
// Returns the exit code once the reader leaves.
Result<int> WatchOnTerminal(const WatchedFile& file, const ViewOptions& options,
                            const platform::ProgramEntry& entry);

// The window title's count of `found`: "lint: 1 error, 2 warnings"; empty when there is nothing.
std::string FindingsCount(const prepare::TextFindings& found);

// A document image that shows `message` (the reason `path` cannot be made) until it is fixed.
std::vector<uint8_t> ErrorDocumentImage(const std::string& path, const std::string& message);

// Where a rebuilt document opens: `top_line` and `left_offset` as they were, each brought back
// to 0 (or the last page) when the new text of `line_count` lines, whose longest line has
// `widest` bytes, no longer has it.
struct ViewPosition {
  int16_t top_line = 0;
  int16_t left_offset = 0;
  friend bool operator==(const ViewPosition&, const ViewPosition&) = default;
};
ViewPosition KeptPosition(ViewPosition was, uint16_t line_count, uint16_t widest);

}  // namespace docshow::hosts
