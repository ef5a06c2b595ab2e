/*
 * Checks how a source kind is chosen from a --from name and a file path, that a name of no kind
 * fails, and that the plain text importer hands its bytes on unchanged.
 */
#include "hosts/import/source_kind.h"

#include <gtest/gtest.h>

namespace docshow::import {
namespace {

TEST(SourceKindTest, FromNamesTheKindElseTheFileNameDoes) {
  struct Case {
    const char* from;
    const char* path;
    const char* kind;
  };
  // An empty from leaves the choice to the path: README has no extension and falls back to text,
  // and NOTES.Markdown matches in spite of its capitals. The last row has both disagree, and from
  // wins.
  for (const Case& c : {
           Case{"", "notes.txt", "text"},
           Case{"", "README", "text"},
           Case{"text", "notes.txt", "text"},
           Case{"", "README.md", "markdown"},
           Case{"", "a/NOTES.Markdown", "markdown"},
           Case{"markdown", "README", "markdown"},
           Case{"text", "README.md", "text"},
       }) {
    SCOPED_TRACE(std::string(c.from) + " " + c.path);
    const Result<const SourceKind*> kind = ChooseSourceKind(c.from, c.path);
    ASSERT_TRUE(kind) << kind.error().message;
    EXPECT_EQ((*kind)->name, c.kind);
  }
}

// The path a.txt alone would choose text, so this shows that a wrong name fails instead of falling
// back to the path.
TEST(SourceKindTest, AnUnknownKindIsRefusedNamingTheKinds) {
  const Result<const SourceKind*> kind = ChooseSourceKind("troff", "a.txt");
  ASSERT_FALSE(kind);
  EXPECT_NE(kind.error().message.find("--from troff"), std::string::npos);
  EXPECT_NE(kind.error().message.find("text"), std::string::npos);
}

TEST(SourceKindTest, PlainTextIsItsOwnSource) {
  // The bytes hold a tilde code and CDh, which is not valid UTF-8 before a line feed: the importer
  // must neither expand the one nor decode the other.
  const uint8_t bytes[] = {'a', '~', '~', 0xCD, '\n'};
  const Result<ImportedSource> imported =
      ChooseSourceKind("", "a.txt").value()->import(std::span<const uint8_t>(bytes), {});
  ASSERT_TRUE(imported);
  EXPECT_EQ(imported->text, std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
  EXPECT_FALSE(imported->title);
}

}  // namespace
}  // namespace docshow::import
