/*
 * Keeps the table of source kinds and picks a row from it, by the name given or else by the path's
 * ending. The name lists and help text are built from the same table, so a new row shows up in
 * them too. Pointers and spans handed out point into that table, which lasts as long as the
 * program.
 */
#include "hosts/import/source_kind.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "hosts/import/ansi_art.h"
#include "hosts/import/markdown_source.h"

namespace docshow::import {
namespace {

// A plain text is its own document source.
Result<ImportedSource> ImportPlainText(std::span<const uint8_t> source,
                                       const ImportOptions& /*options*/) {
  ImportedSource imported;
  imported.text.assign(source.begin(), source.end());
  return imported;
}

// The one table of source kinds: a new kind is one row here and an importer of its own.
constexpr std::array kSourceKinds = {
    SourceKind{"text", "", "a plain text with tilde codes", ImportPlainText},
    SourceKind{"ansi", ".ans", "ANSI art, as DOS's ANSI driver shows it", ImportAnsiArt},
    SourceKind{"markdown", ".md .markdown",
               "Markdown (CommonMark with GitHub's tables), laid out with a contents menu",
               ImportMarkdown},
};

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  // The size check keeps text.end() - ending.size() from reaching before the text.
  return text.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Walks the blank-separated list: ".md .markdown" gives ".md", then ".markdown", then an empty
// rest. A kind without extensions never matches.
bool HasExtensionOf(std::string_view path, const SourceKind& kind) {
  std::string_view rest = kind.extensions;
  while (!rest.empty()) {
    const size_t space = rest.find(' ');
    const std::string_view extension = rest.substr(0, space);
    if (!extension.empty() && EndsWithNoCase(path, extension)) {
      return true;
    }
    // Without the npos case, space + 1 would wrap to 0 and the last extension would be tried
    // forever.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return false;
}

}  // namespace

std::span<const SourceKind> SourceKinds() { return kSourceKinds; }

// A name in `from` overrides the path and must match exactly, case included; an unknown one is an
// error, not a fall back to the path.
Result<const SourceKind*> ChooseSourceKind(std::string_view from, std::string_view path) {
  if (!from.empty()) {
    for (const SourceKind& kind : kSourceKinds) {
      if (kind.name == from) {
        return &kind;
      }
    }
    return Error{"--from " + std::string(from) + ": no such kind of source (it takes " +
                 SourceKindHelp() + ")"};
  }
  for (const SourceKind& kind : kSourceKinds) {
    if (HasExtensionOf(path, kind)) {
      return &kind;
    }
  }
  // No extension matched: the first row is the default, so the plain text kind must stay first.
  return &kSourceKinds.front();
}

std::vector<std::string> SourceKindNames() {
  std::vector<std::string> names;
  for (const SourceKind& kind : kSourceKinds) {
    names.emplace_back(kind.name);
  }
  return names;
}

std::string SourceKindHelp() {
  std::string help;
  for (const SourceKind& kind : kSourceKinds) {
    if (!help.empty()) {
      help += "; ";
    }
    help += std::string(kind.name) + ", " + std::string(kind.description);
    if (!kind.extensions.empty()) {
      help += " (chosen by " + std::string(kind.extensions) + ")";
    }
  }
  return help;
}

}  // namespace docshow::import
