/*
 * Drives WebFiles through create, write and close with callbacks that record what is offered. One
 * table states the expected download names; another takes HostFileSystem as the measure, so that
 * both accept, refuse and name files alike. The last test covers a file closed with nothing
 * written.
 */
#include "hosts/web/web_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "hosts/files/host_file_system.h"
#include "test_support/text_bytes.h"

namespace docshow::hosts {
namespace {

using Offered = std::vector<std::pair<std::string, std::string>>;

using docshow::testing::Bytes;

TEST(WebFilesTest, OffersWhatWasWrittenUnderTheNameOnceClosed) {
  struct Case {
    const char* dos_name;
    bool create;                            // Create, else Open for writing
    std::optional<std::string> offered_as;  // nullopt: the open fails; "": nothing offered
  } const cases[] = {
      {"C:\\DOCS\\TOUR.TXT", true, "TOUR.TXT"},
      {"a:tour.txt", true, "tour.txt"},
      {"LPT1", true, "LPT1.TXT"},
      {"lpt2:", false, "LPT2.TXT"},
      {"PRN.TXT", true, "LPT1.TXT"},
      {"NUL", true, ""},
      {"CON", true, std::nullopt},
      {"COM1", false, std::nullopt},
      {"TOUR.TXT", false, std::nullopt},  // nothing exists to open
      {"C:\\", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    Offered offered;
    // The bytes are copied into a string because the span points into a buffer that lives only
    // until Close returns.
    WebFiles files([&](const std::string& name, std::span<const uint8_t> bytes) {
      offered.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    });
    const std::optional<int> handle =
        c.create ? files.Create(c.dos_name) : files.Open(c.dos_name, 1);
    // A name that must be refused ends its case after this check, as the rest needs a handle.
    ASSERT_EQ(handle.has_value(), c.offered_as.has_value());
    if (!handle) {
      continue;
    }
    // Two writes show that the bytes are joined in order, and the check after them that nothing is
    // offered before Close.
    EXPECT_EQ(files.Write(*handle, Bytes("Hello\r\n")), 7);
    EXPECT_EQ(files.Write(*handle, Bytes("world\r\n")), 7);
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(files.Close(*handle));
    const Offered expected =
        c.offered_as->empty() ? Offered{} : Offered{{*c.offered_as, "Hello\r\nworld\r\n"}};
    EXPECT_EQ(offered, expected);
    // The first Close removed the handle, so a second Close and a late Write must both fail.
    EXPECT_FALSE(files.Close(*handle));
    EXPECT_FALSE(files.Write(*handle, Bytes("x")).has_value());
  }
}

// T's names are read as docshow play reads them on a disk: the download is named as the file
// that play would write, and a name that play refuses is refused here too.
TEST(WebFilesTest, NamesFilesAsTheDiskDoes) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("docshow_web_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The disk is asked only which path it would use for a name; the test writes no file through it.
  const HostFileSystem disk(folder);
  const char* const names[] = {
      "OUT.TXT",
      "  OUT.TXT",
      "OUT. ",
      "OUT.TXT.. ",
      "a:..\\..\\OUT.TXT",
      "DIR\\..\\B.TXT",
      "\\ROOT.TXT",
      "..",
      "...",
      ".",
      "DIR\\",
      "DIR\\ X.TXT",
      "*.TXT",
      "A?B",
      "TAB\tX",
      "",
      "C:",
      "  ",
  };
  for (const char* name : names) {
    SCOPED_TRACE(std::string("'") + name + "'");
    std::vector<std::string> offered;
    WebFiles files([&](const std::string& as, std::span<const uint8_t>) { offered.push_back(as); });
    const std::optional<int> handle = files.Create(name);
    const std::optional<std::filesystem::path> path = disk.HostPath(name);
    // Both sides must agree on whether the name is allowed before the names themselves can be
    // compared. The list mixes outer blanks, trailing dots, parent folders, wildcards and a tab.
    ASSERT_EQ(handle.has_value(), path.has_value());
    if (handle) {
      // One byte is enough, but it is needed: a file closed empty is not offered, and there would
      // be no name to compare.
      files.Write(*handle, Bytes("x"));
      files.Close(*handle);
      EXPECT_EQ(offered, std::vector<std::string>{path->filename().string()});
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(WebFilesTest, AFileClosedEmptyIsNotOffered) {
  int offers = 0;
  WebFiles files([&](const std::string&, std::span<const uint8_t>) { ++offers; });
  const std::optional<int> handle = files.Create("EMPTY.TXT");
  ASSERT_TRUE(handle);
  EXPECT_TRUE(files.Close(*handle));
  EXPECT_EQ(offers, 0);
}

}  // namespace
}  // namespace docshow::hosts
