/*
 * Hands the Markdown bytes to markdown::ConvertMarkdown and carries its text, title, places and
 * notes over into an ImportedSource; a failed conversion returns its error unchanged.
 */
#include "hosts/import/markdown_source.h"

#include "hosts/markdown/markdown.h"

namespace docshow::import {

Result<ImportedSource> ImportMarkdown(std::span<const uint8_t> source,
                                      const ImportOptions& options) {
  Result<markdown::MarkdownDocument> made = markdown::ConvertMarkdown(source, options.markdown);
  if (!made) {
    return made.error();
  }
  ImportedSource imported;
  imported.text.assign(made->text.begin(), made->text.end());
  // An empty title leaves imported.title as it was made.
  if (!made->title.empty()) {
    imported.title = std::move(made->title);
  }
  imported.places = std::move(made->positions);
  for (markdown::MarkdownNote& note : made->notes) {
    imported.notes.push_back({note.position, std::move(note.message)});
  }
  return imported;
}

}  // namespace docshow::import
