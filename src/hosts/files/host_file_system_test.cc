/*
 * Runs HostFileSystem on a real temporary folder and compares what it returns with what then
 * stands on the disk, read back by plain streams. The fixture gives each test its own folder with
 * one directory in it, and its Store method makes the round trip of open, write and close that
 * many cases go through. Refusals are checked twice over: by the error return, and by file
 * contents, entry counts or unwritten() showing that nothing else happened. The last tests count
 * the process's descriptors and change its environment, so they depend on state outside the
 * folder.
 */
#include "hosts/files/host_file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_support/temp_folder.h"
#include "test_support/text_bytes.h"

namespace docshow::hosts {
namespace {

using platform::FileSystem;

namespace fs = std::filesystem;

using docshow::testing::Bytes;

// A file that is not there reads as an empty string, because the iterator over a stream that did
// not open is at its end at once. The device test expects "" in this way before a printer port has
// made its file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the next line of a test sees the whole text.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

class HostFileSystemTest : public ::testing::Test {
 protected:
  // Mixed case on purpose: names such as "DOCS\\A.TXT" reach this folder only if matching ignores
  // case. It is also the one entry that the test of refused names counts.
  HostFileSystemTest() { fs::create_directory(base_ / "Docs"); }

  // Creates or opens `name`, writes `text` and closes; false when the name does not open.
  bool Store(FileSystem& files, std::string_view name, std::string_view text, bool create = true) {
    // Access 2 is DOS's mode for reading and writing; 0 is reading only and 1 writing only.
    const std::optional<int> handle = create ? files.Create(name) : files.Open(name, 2);
    if (!handle) {
      return false;
    }
    // A short write or a failed close fails the test here but still returns true: the result tells
    // only whether the name opened.
    EXPECT_EQ(files.Write(*handle, Bytes(text)), text.size());
    EXPECT_TRUE(files.Close(*handle));
    return true;
  }

  // Must stay above base_, which is initialised from it.
  docshow::testing::TempFolder folder_;
  const fs::path base_ = folder_.path();
};

TEST_F(HostFileSystemTest, CreateReplacesAndOpenWritesFromTheStart) {
  HostFileSystem files(base_);
  ASSERT_TRUE(Store(files, "OUT.TXT", "first version"));
  EXPECT_EQ(ReadFile(base_ / "OUT.TXT"), "first version");
  ASSERT_TRUE(Store(files, "OUT.TXT", "second"));
  EXPECT_EQ(ReadFile(base_ / "OUT.TXT"), "second");
  // Open does not cut the file: "S" replaces the first byte of "second" and the other five stay.
  ASSERT_TRUE(Store(files, "OUT.TXT", "S", /*create=*/false));
  EXPECT_EQ(ReadFile(base_ / "OUT.TXT"), "Second") << "open keeps what lies past the write";
}

TEST_F(HostFileSystemTest, AWriteOfNothingCutsAtThePosition) {
  WriteFile(base_ / "CUT.TXT", "0123456789");
  HostFileSystem files(base_);
  const std::optional<int> handle = files.Open("CUT.TXT", 2);
  ASSERT_TRUE(handle);
  EXPECT_EQ(files.Write(*handle, Bytes("ab")), 2);
  // In DOS a write of no bytes sets the file's length to the current position. "ab" moved that to
  // 2, so the ten digits become "ab" and "23456789" is cut off.
  EXPECT_EQ(files.Write(*handle, {}), 0);
  EXPECT_TRUE(files.Close(*handle));
  EXPECT_EQ(ReadFile(base_ / "CUT.TXT"), "ab");
}

TEST_F(HostFileSystemTest, DosNamesMapBelowTheBaseFolder) {
  WriteFile(base_ / "Docs" / "Notes.txt", "old");
  HostFileSystem files(base_);
  struct Case {
    const char* dos_name;
    fs::path host_path;
  };
  const Case cases[] = {
      {"DOCS\\NOTES.TXT", base_ / "Docs" / "Notes.txt"},  // existing entries match in any case
      {"docs/new.txt", base_ / "Docs" / "new.txt"},       // a new one keeps its case
      {"C:\\DOCS\\A.TXT", base_ / "Docs" / "A.TXT"},      // any drive is the base folder
      {"a:b.txt", base_ / "b.txt"},
      {"\\..\\..\\UP.TXT", base_ / "UP.TXT"},  // ".." stops at the root
      {"DOCS\\.\\..\\X", base_ / "X"},
  };
  for (const Case& c : cases) {
    // Asked before Store makes the file, so that a name with no entry yet is seen to keep the case
    // it was written in.
    EXPECT_EQ(files.HostPath(c.dos_name), c.host_path) << c.dos_name;
    EXPECT_TRUE(Store(files, c.dos_name, "new")) << c.dos_name;
    EXPECT_EQ(ReadFile(c.host_path), "new") << c.dos_name;
  }
}

TEST_F(HostFileSystemTest, NamesThatCannotBeOpenedFailCleanly) {
  HostFileSystem files(base_);
  // An empty name, a folder with and without its separator, wildcards, a path through a missing
  // folder, and devices that are not there.
  const char* names[] = {"",    "DOCS\\", "DOCS", "A*.TXT", "WHAT?", "NO\\SUCH\\DIR.TXT",
                         "CON", "aux:",   "COM1"};
  for (const char* name : names) {
    EXPECT_EQ(files.Create(name), std::nullopt) << name;
    EXPECT_EQ(files.Open(name, 2), std::nullopt) << name;
  }
  EXPECT_EQ(files.Open("MISSING.TXT", 0), std::nullopt);
  EXPECT_EQ(files.Write(12345, Bytes("x")), std::nullopt);
  EXPECT_FALSE(files.Close(12345));
  // The one entry is the Docs folder made by the fixture.
  EXPECT_EQ(std::distance(fs::directory_iterator(base_), {}), 1) << "nothing was created";
}

TEST_F(HostFileSystemTest, NamesAreCleanedAsDosCleansThem) {
  HostFileSystem files(base_);
  struct Case {
    const char* dos_name;
    std::optional<fs::path> host_path;  // nullopt: refused
  };
  const Case cases[] = {
      {"OUT.TXT ", base_ / "OUT.TXT"},  // trailing spaces are padding
      {"OUT.", base_ / "OUT"},          // a dot without an extension
      {"OUT. .", base_ / "OUT"},
      {"  LEAD.TXT", base_ / "LEAD.TXT"},  // blanks before the name are skipped
      {"DOCS .\\A.TXT", base_ / "Docs" / "A.TXT"},
      {"...", std::nullopt},
      {"DOCS\\...\\A.TXT", std::nullopt},
      {" ", std::nullopt},
      {"DOCS\\ A.TXT", std::nullopt},  // a part that starts with a blank
      {"DOCS\\\\A.TXT", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.HostPath(c.dos_name), c.host_path) << '"' << c.dos_name << '"';
    // The two answers must agree: a name opens exactly when HostPath gives a path for it.
    EXPECT_EQ(Store(files, c.dos_name, "x"), c.host_path.has_value()) << c.dos_name;
  }
}

TEST_F(HostFileSystemTest, NothingIsWrittenOutsideTheFolderThroughALink) {
  // The emulated drive is a subfolder here, so that "outside" is a sibling the test can inspect
  // for anything that got through.
  const fs::path root = base_ / "root";
  const fs::path outside = base_ / "outside";
  fs::create_directories(root / "inner");
  fs::create_directory(outside);
  WriteFile(outside / "victim.txt", "keep");
  fs::create_directory_symlink(outside, root / "OUT");              // to a folder
  // A relative target is resolved from the folder that holds the link, so this leads from root to
  // its sibling.
  fs::create_directory_symlink("../outside", root / "UP");          // by ".."
  fs::create_symlink(outside / "victim.txt", root / "VICTIM.TXT");  // to a file
  fs::create_symlink(outside / "new.txt", root / "DANGLING.TXT");   // to nothing yet
  fs::create_directory_symlink("/proc/self/cwd", root / "PROC");    // through /proc
  // Its target does not exist yet either, so Store has to create kept.txt through the link: a link
  // is refused for where it leads, not for being one.
  fs::create_symlink("inner/kept.txt", root / "INSIDE.TXT");        // stays inside
  HostFileSystem files(root);
  const struct {
    const char* dos_name;
    bool opens;
  } cases[] = {
      {"OUT\\NEW.TXT", false}, {"UP\\VICTIM.TXT", false}, {"VICTIM.TXT", false},
      {"DANGLING.TXT", false}, {"PROC\\X.TXT", false},    {"INSIDE.TXT", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Store(files, c.dos_name, "x"), c.opens) << c.dos_name;
    // Open needs an existing file, which Store has just made in the one case that is accepted.
    EXPECT_EQ(files.Open(c.dos_name, 2).has_value(), c.opens) << c.dos_name;
  }
  EXPECT_EQ(ReadFile(outside / "victim.txt"), "keep");
  // Only victim.txt may be there; a Create that followed OUT or DANGLING.TXT would have added a
  // second entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1) << "nothing new outside";
  EXPECT_EQ(ReadFile(root / "inner" / "kept.txt"), "x");
}

TEST_F(HostFileSystemTest, TheProtectedFileIsNeitherWrittenNorCut) {
  const fs::path image = base_ / "Docs" / "TOUR.EXE";
  WriteFile(image, "MZ image");
  // A second name for the same inode: comparing paths would not recognise it, comparing device and
  // inode does.
  fs::create_hard_link(image, base_ / "SAME.EXE");
  // The first printer port is aimed at the image too, so that appending by way of LPT1 is tried as
  // well as opening by name.
  HostFileSystem files(base_, {.lpt1 = image.string(), .lpt2 = ""});
  files.ProtectFromWriting(image);
  for (const char* name : {"DOCS\\TOUR.EXE", "docs\\tour.exe ", "SAME.EXE", "LPT1"}) {
    EXPECT_EQ(files.Create(name), std::nullopt) << name;
    EXPECT_EQ(files.Open(name, 1), std::nullopt) << name;
    EXPECT_EQ(files.Open(name, 2), std::nullopt) << name;
  }
  const std::optional<int> reading = files.Open("DOCS\\TOUR.EXE", 0);
  EXPECT_TRUE(reading);
  // Create normally empties a file, so the full content shows that the refusal comes before any
  // cut.
  EXPECT_EQ(ReadFile(image), "MZ image");
}

// An editor saves by writing a new file and renaming it over the old one: the file at the
// protected path is then a new one, and it is protected as well as the one that was shown.
TEST_F(HostFileSystemTest, WhateverFileStandsAtTheProtectedPathIsProtected) {
  const fs::path text = base_ / "doc.txt";
  WriteFile(text, "first");
  HostFileSystem files(base_);
  files.ProtectFromWriting(text);
  // A rename keeps the inode. The old file is now doc.txt~ and can be known only by its identity,
  // while the new one at doc.txt can be known only by its path.
  fs::rename(text, base_ / "doc.txt~");
  WriteFile(base_ / "doc.new", "saved");
  fs::rename(base_ / "doc.new", text);
  for (const char* name : {"DOC.TXT", "doc.txt~"}) {
    EXPECT_EQ(files.Create(name), std::nullopt) << name;
    EXPECT_EQ(files.Open(name, 2), std::nullopt) << name;
  }
  EXPECT_EQ(ReadFile(text), "saved");
  EXPECT_EQ(ReadFile(base_ / "doc.txt~"), "first");
  // Each name was refused twice, by Create and by Open, yet is listed once, spelled as the program
  // gave it.
  EXPECT_EQ(files.unwritten(),
            (std::vector<Unwritten>{{"DOC.TXT", "it is the document being shown", false},
                                    {"doc.txt~", "it is the document being shown", false}}));
}

// Decided from the mode, so that it holds for root too (CI runs the tests as root), whom the
// system itself would let write the file.
TEST_F(HostFileSystemTest, AFileNoOneMayWriteIsNeitherWrittenNorCut) {
  WriteFile(base_ / "RO.TXT", "keep");
  fs::permissions(base_ / "RO.TXT", fs::perms::owner_read | fs::perms::group_read);
  HostFileSystem files(base_);
  EXPECT_EQ(files.Create("RO.TXT"), std::nullopt);
  EXPECT_EQ(files.Open("RO.TXT", 1), std::nullopt);
  EXPECT_EQ(files.Open("RO.TXT", 2), std::nullopt);
  const std::optional<int> reading = files.Open("RO.TXT", 0);
  ASSERT_TRUE(reading);
  EXPECT_TRUE(files.Close(*reading));
  EXPECT_EQ(ReadFile(base_ / "RO.TXT"), "keep");
  // One write bit, for anyone, is enough.
  fs::permissions(base_ / "RO.TXT", fs::perms::others_write, fs::perm_options::add);
  EXPECT_TRUE(Store(files, "RO.TXT", "new"));
  EXPECT_EQ(ReadFile(base_ / "RO.TXT"), "new");
}

TEST_F(HostFileSystemTest, AReadOnlyHandleRefusesWrites) {
  WriteFile(base_ / "R.TXT", "keep");
  HostFileSystem files(base_);
  const std::optional<int> handle = files.Open("R.TXT", 0);
  ASSERT_TRUE(handle);
  EXPECT_EQ(files.Write(*handle, Bytes("x")), std::nullopt);
  // On a writable handle this would cut the file to nothing, so the empty write has to be refused
  // like the other.
  EXPECT_EQ(files.Write(*handle, {}), std::nullopt);
  EXPECT_TRUE(files.Close(*handle));
  EXPECT_EQ(ReadFile(base_ / "R.TXT"), "keep");
}

TEST_F(HostFileSystemTest, DeviceNamesAreDevicesNotFiles) {
  const fs::path printer = base_ / "printer.out";
  HostFileSystem files(base_, {.lpt1 = printer.string(), .lpt2 = ""});
  struct Case {
    const char* name;
    bool opens;
    const char* printed;  // what the printer file holds afterwards
  };
  // The order matters: each Store through LPT1 or PRN appends one more "a" to the same file, and
  // the NUL and LPT2 cases leave it as it was.
  const Case cases[] = {
      {"NUL", true, ""},         {"nul:", true, ""},      {"C:\\DOCS\\NUL.TXT", true, ""},
      {"LPT1", true, "a"},       {"lpt1:", true, "aa"},   {"PRN", true, "aaa"},
      {"prn.txt", true, "aaaa"}, {"LPT2", false, "aaaa"}, {"LPT2:", false, "aaaa"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Store(files, c.name, "a"), c.opens) << c.name;
    EXPECT_EQ(ReadFile(printer), c.printed) << c.name;
    // Opens the device again without writing, which must add nothing to the printed text of the
    // later cases.
    EXPECT_EQ(files.Open(c.name, 2).has_value(), c.opens) << c.name;
  }
  EXPECT_FALSE(fs::exists(base_ / "NUL"));
  EXPECT_FALSE(fs::exists(base_ / "Docs" / "NUL.TXT"));
  EXPECT_FALSE(fs::exists(base_ / "LPT2"));
  // Four attempts, "LPT2" and "LPT2:" each by Create and by Open, make one entry.
  EXPECT_EQ(files.unwritten(), (std::vector<Unwritten>{{"LPT2", "it has no printer here", true}}))
      << "named once, however often it was tried";
}

TEST_F(HostFileSystemTest, APipedPrinterGetsTheTextWhenTheHandleCloses) {
  const fs::path printed = base_ / "printed.txt";
  HostFileSystem files(base_, {.lpt1 = "", .lpt2 = "|cat > '" + printed.string() + "'"});
  const std::optional<int> handle = files.Create("LPT2");
  ASSERT_TRUE(handle);
  files.Write(*handle, Bytes("line 1\r\n"));
  files.Write(*handle, Bytes("line 2\r\n"));
  // The shell would create this file as soon as the command started, so its absence shows that
  // writes are only collected until the close.
  EXPECT_FALSE(fs::exists(printed));
  EXPECT_TRUE(files.Close(*handle));
  EXPECT_EQ(ReadFile(printed), "line 1\r\nline 2\r\n");

  // The open and the write succeed, as the command has not run yet; its exit status 3 can show
  // only in the result of Close.
  HostFileSystem failing(base_, {.lpt1 = "|exit 3", .lpt2 = ""});
  const std::optional<int> failed = failing.Create("PRN");
  ASSERT_TRUE(failed);
  failing.Write(*failed, Bytes("x"));
  EXPECT_FALSE(failing.Close(*failed));
}

// The descriptors open in this process.
size_t OpenDescriptors() {
  // The iterator holds a descriptor of its own on the folder while it counts. That adds the same
  // one to each call, so two counts can be compared.
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// Every way an open can end - refused on the way, refused once open, written, left open to the
// end - leaves no descriptor of its own behind.
TEST_F(HostFileSystemTest, NoOutcomeLeavesADescriptorOpen) {
  const fs::path image = base_ / "TOUR.EXE";
  WriteFile(image, "MZ");
  WriteFile(base_ / "RO.TXT", "keep");
  fs::permissions(base_ / "RO.TXT", fs::perms::owner_read);
  // A pipe has a name like a file's, but Create must refuse it, without waiting for a reader.
  ASSERT_EQ(mkfifo((base_ / "PIPE").c_str(), 0600), 0);
  fs::create_directory_symlink("/tmp", base_ / "OUT");
  // Taken before the file system exists and compared after the inner scope has destroyed it.
  const size_t before = OpenDescriptors();
  {
    // LPT1 leads to the protected image and LPT2 into a folder that does not exist, so both ports
    // have a target that cannot be opened.
    HostFileSystem files(base_, {.lpt1 = image.string(), .lpt2 = (base_ / "NO" / "X").string()});
    files.ProtectFromWriting(image);
    for (const char* refused :
         {"OUT\\X.TXT", "DOCS", "PIPE", "RO.TXT", "TOUR.EXE", "LPT1", "LPT2", "NO\\SUCH.TXT"}) {
      EXPECT_EQ(files.Create(refused), std::nullopt) << refused;
    }
    EXPECT_TRUE(Store(files, "DONE.TXT", "closed"));
    // This handle and the next are dropped on purpose: closing them is left to the destructor.
    EXPECT_TRUE(files.Create("LEFT.TXT"));
    EXPECT_TRUE(files.Open("RO.TXT", 0));
    EXPECT_GT(OpenDescriptors(), before) << "the files left open are open";
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null `value` removes the variable for the scope. `name` is kept as a pointer, so it must
  // outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) {
      // Copied, because the setenv below may invalidate the pointer getenv returned.
      old_ = old;
    }
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was not set before is removed again, not left empty: for the printer ports the
  // two mean different things.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(HostFileSystemTest, PrinterSettingsComeFromTheEnvironment) {
  const fs::path bin = base_ / "bin";
  fs::create_directory(bin);
  // PATH holds only this empty folder, so an lp installed on the host is not found.
  ScopedEnv path("PATH", bin.c_str());
  {
    ScopedEnv lpt1("DOCSHOW_LPT1", "/tmp/printer");
    ScopedEnv lpt2("DOCSHOW_LPT2", "|lpr -P second");
    const PrinterSettings settings = PrinterSettingsFromEnvironment();
    EXPECT_EQ(settings.lpt1, "/tmp/printer");
    EXPECT_EQ(settings.lpt2, "|lpr -P second");
  }
  // Removed for the rest of the test, so that the defaults are seen whatever the environment of
  // the test run holds.
  ScopedEnv lpt1("DOCSHOW_LPT1", nullptr);
  ScopedEnv lpt2("DOCSHOW_LPT2", nullptr);
  EXPECT_EQ(PrinterSettingsFromEnvironment().lpt1, kHostPrinter);
  EXPECT_EQ(PrinterSettingsFromEnvironment().lpt2, kHostPrinter);
  // The host's printer is looked for when a port is opened.
  HostFileSystem files(base_, PrinterSettingsFromEnvironment());
  EXPECT_FALSE(files.Create("LPT1")) << "no lp on PATH";
  EXPECT_EQ(files.unwritten(), (std::vector<Unwritten>{{"LPT1", "it has no printer here", true}}));
  WriteFile(bin / "lp", "#!/bin/sh\n");
  // The lookup takes only a regular file that may be executed, so writing the script is not
  // enough.
  fs::permissions(bin / "lp", fs::perms::owner_all);
  // The same `files` that refused LPT1 now finds lp, so the lookup was not remembered. Nothing is
  // written to the port, so closing it runs no command.
  EXPECT_TRUE(files.Create("LPT2")) << "lp found";
  {
    // getenv gives a pointer to "" here and not null, so the default is not put in its place.
    ScopedEnv empty("DOCSHOW_LPT1", "");
    EXPECT_EQ(PrinterSettingsFromEnvironment().lpt1, "") << "set but empty: no port";
  }
}

}  // namespace
}  // namespace docshow::hosts
