// The rows a terminal taller than the screen has below it, filled with notes about the document
// shown (view --watch: lint's findings for the watched text), one a row.
#pragma once

#include <string>
#include <vector>

namespace docshow::hosts {

// The rows for `lines` (UTF-8) on `rows` rows of `columns` cells: one line a row, as PC bytes
// (each shown as its glyph, one column wide; a character the PC lacks, a control character or a
// byte that is no UTF-8 becomes '?', so that nothing a line quotes can drive the terminal), cut
// to `columns`. When they do not all fit, the last row says "and N more" instead.
std::vector<std::string> NoteRows(const std::vector<std::string>& lines, int rows, int columns);

}  // namespace docshow::hosts
