// docshow run as a user runs it in surroundings made to hurt: its own inputs given as outputs,
// files it may not write, full disks and file size limits, printer ports that fail or block, runs
// that would take hours, scripts that would write thousands of pictures, too little memory, and
// bytes meant for the terminal. Each case must be refused, or reported, in one line that names
// the real cause, and must leave nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "test_support/command_test.h"

namespace docshow::hosts {
namespace {

class HostileSurroundingsTest : public docshow::testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Write("t.txt", "Hello\nworld\n");
    std::string long_text;
    for (int k = 0; k < 300; ++k) {
      long_text += "Line " + std::to_string(k) + " " + std::string(50, 'x') + "\n";
    }
    Write("long.txt", long_text);
    Write("x.txt", "Hello\n~/X{echo ran > ran.txt}\n");
    ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0);
    ASSERT_EQ(Docshow("make long.txt -o L.EXE").exit_code, 0);
    ASSERT_EQ(Docshow("make x.txt -o X.EXE").exit_code, 0);
    for (const char* image : {"T.EXE", "L.EXE", "X.EXE"}) {
      images_.emplace_back(image, Read(image));
    }
    // `docshow` on PATH for the shell, also for the programs it starts (timeout).
    std::filesystem::create_directory(Path(".bin"));
    std::filesystem::create_symlink(DOCSHOW_BINARY, Path(".bin/docshow"));
  }

  // Runs `setup` and then `command` through the shell in the test's folder, where `docshow` is
  // the program under test; then `afterwards`, a shell test that must hold. Standard output
  // stays in .out for it.
  struct Run {
    int exit_code;
    std::string err;
    bool afterwards_holds;
  };
  Run Shell(const std::string& setup, const std::string& command,
            const std::string& afterwards) const {
    // Each case starts from the images as made, whatever the one before did to them.
    for (const auto& [name, bytes] : images_) {
      std::filesystem::permissions(Path(name), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
      Write(name, bytes);
    }
    const std::string prelude =
        "cd '" + folder_.path().string() + "' && PATH=\"$PWD/.bin:$PATH\" && ";
    EXPECT_EQ(std::system((prelude + "{ " + (setup.empty() ? ":" : setup) + "; }").c_str()), 0)
        << setup;
    const int status = std::system(
        (prelude + "( " + command + " ) </dev/null >.out 2>.err; echo $? >.rc").c_str());
    EXPECT_EQ(status, 0);
    Run run{std::stoi(Read(".rc")), Read(".err"), true};
    if (!afterwards.empty()) {
      run.afterwards_holds = std::system((prelude + "{ " + afterwards + "; }").c_str()) == 0;
    }
    for (const char* name : {".out", ".err", ".rc"}) {
      std::filesystem::remove(Path(name));
    }
    return run;
  }

  std::vector<std::pair<std::string, std::string>> images_;
};

// The most memory docshow can start in: the smallest limit that lets --version run, so that the
// case does not depend on how large the program has become.
constexpr const char* kJustEnoughMemory =
    "{ for kb in $(seq 2000 250 50000); do (ulimit -v $kb; docshow --version) >/dev/null && "
    "break; done; } 2>/dev/null; ulimit -v $kb";

TEST_F(HostileSurroundingsTest, EachIsRefusedOrReportedWithItsCause) {
  const struct {
    const char* what;
    std::string setup;
    std::string command;
    int exit_code;
    const char* says;  // a part of standard error ("": nothing at all)
    std::string afterwards;
  } cases[] = {
      // An output that is one of the command's own inputs, by any name.
      {"shot over its image", "cp T.EXE T.KEEP", "docshow shot T.EXE -o T.EXE", 1,
       "docshow shot: cannot write T.EXE: it is the image itself", "cmp T.EXE T.KEEP"},
      {"shot over its image through a link", "ln -s T.EXE link.png; cp T.EXE T.KEEP",
       "docshow shot T.EXE -o link.png", 1, "cannot write link.png: it is the image itself",
       "cmp T.EXE T.KEEP"},
      {"shot over its key script", "echo Esc >k.txt",
       "docshow shot T.EXE --keys-file k.txt -o k.txt", 1,
       "cannot write k.txt: it is the key script itself", "test \"$(cat k.txt)\" = Esc"},
      {"html over its image", "cp T.EXE T.KEEP", "docshow html T.EXE -o T.EXE", 1,
       "docshow html: cannot write T.EXE: it is the image itself", "cmp T.EXE T.KEEP"},
      {"make over its notice", "echo Notice >n.txt", "docshow make t.txt --notice n.txt -o n.txt",
       1, "cannot write n.txt: it is the notice file itself", "test \"$(cat n.txt)\" = Notice"},
      {"extract to an empty name", "", "docshow extract T.EXE -o ''", 1,
       "docshow extract: cannot write an output file of no name", "test ! -s .out"},

      // A file replaced by -o keeps what it was; one that may not be written is left alone.
      {"-o keeps a private file private", "cp T.EXE P.EXE; chmod 600 P.EXE",
       "umask 022; docshow make long.txt -o P.EXE", 0, "",
       "test $(stat -c %a P.EXE) = 600 && cmp P.EXE L.EXE"},
      {"-o keeps the owner where allowed",
       "cp T.EXE O.EXE; chown 1234:1234 O.EXE 2>/dev/null || :", "docshow make long.txt -o O.EXE",
       0, "", "[ $(id -u) != 0 ] || test $(stat -c %u:%g O.EXE) = 1234:1234"},
      {"-o refuses a read-only file", "cp T.EXE R.EXE; chmod 444 R.EXE",
       "docshow make long.txt -o R.EXE", 1,
       "docshow make: cannot write R.EXE: it is read-only (no write permission)",
       "cmp R.EXE T.EXE"},

      // What T could not write is told on leaving, with the reason.
      {"T beyond the file size limit", "",
       "ulimit -f 1; docshow play L.EXE --keys 'T \"OUT.TXT\" Enter Esc' >/dev/null", 0,
       "docshow play: did not write OUT.TXT: only ", "test -e OUT.TXT"},
      {"T to a print command that fails", "",
       "docshow play T.EXE --keys 'T \"LPT1\" Enter Esc' --lpt1 '|false'", 0,
       "what was written to LPT1 went nowhere: the print command 'false' failed (exit status 1)",
       ""},
      {"T to a port whose folder is not there", "",
       "docshow play T.EXE --keys 'T \"LPT1\" Enter Esc' --lpt1 /no/such/dir/f", 0,
       "its target /no/such/dir/f does not open (No such file or directory)", ""},
      {"T to a full device", "",
       "docshow play T.EXE --keys 'T \"LPT2\" Enter Esc' --lpt2 /dev/full", 0,
       "what was written to LPT2 went nowhere: only 0 of 14 bytes got to its target /dev/full "
       "(No space left on device)",
       ""},
      {"T onto the image", "", "docshow play T.EXE --keys 'T \"t.exe\" Enter Esc'", 0,
       "docshow play: did not write t.exe: it is the document being shown", ""},
      // The test's own timeout, not the program's, tells a hang.
      {"T to a FIFO that nobody reads", "mkfifo fifo",
       "timeout 10 docshow play T.EXE --keys 'T \"LPT1\" Enter Esc' --lpt1 fifo", 0,
       "its target fifo is a FIFO that no process reads", "test -p fifo"},

      // Runs that would take hours.
      {"the longest wait while scrolling", "",
       "timeout 20 docshow play L.EXE --keys 'Ctrl-S wait:4294967295 Esc'", 0, "",
       "grep -q 'ended exit 0' .out"},
      {"a script slower than its time limit", "yes 'PgDn PgUp' | head -n 90000 >slow.keys",
       "docshow play L.EXE --keys-file slow.keys --timeout 1", 1,
       "docshow play: stopped the run after 1 second, its time limit (--timeout)", ""},
      {"snapshots come out as they are taken",
       "{ echo dump; yes 'PgDn PgUp' | head -n 90000; } >slow.keys",
       "docshow play L.EXE --keys-file slow.keys --timeout 1", 1, "its time limit",
       "grep -q '^cursor 24,79 waiting' .out"},
      {"more pictures than allowed", "",
       "docshow shot T.EXE --keys 'dump dump Esc' --max-pictures 2 -o p.png", 1,
       "docshow shot: the key script takes up to 3 pictures (one per dump and the last), more "
       "than the 2 that --max-pictures allows",
       "test ! -e p.png && test ! -e p-1.png"},
      {"more pictures than a thousand", "yes dump | head -n 1000 >many.keys",
       "docshow shot T.EXE --keys-file many.keys -o p.png", 1,
       "takes up to 1,001 pictures (one per dump and the last), more than the 1,000",
       "test ! -e p-1.png"},

      // Limits of the system, and their real cause.
      {"make beyond the file size limit", "", "ulimit -f 1; docshow make long.txt -o BIG.EXE", 1,
       "docshow make: cannot write BIG.EXE: File too large",
       "test ! -e BIG.EXE && ! ls -A | grep -q '^.docshow-'"},
      {"make with too little memory", "",
       std::string(kJustEnoughMemory) + "; docshow make long.txt -o M.EXE", 1,
       "docshow: out of memory", "test ! -e M.EXE"},
      {"lint with too little memory", "",
       std::string(kJustEnoughMemory) + "; docshow lint long.txt", 1, "docshow: out of memory", ""},

      // What the terminal would obey is shown, not sent; a refusal says why.
      {"a key script's control bytes", "",
       "docshow play T.EXE --keys \"$(printf 'Down \\033(0\\007')\"", 1,
       "unknown key \"\\x1B(0\\x07\"", "! grep -q \"$(printf '\\033')\" .err"},
      {"a command refused by --no-commands", "", "docshow play X.EXE --keys Esc --no-commands", 0,
       "did not run the document's command (--no-commands): echo ran > ran.txt",
       "test ! -e ran.txt"},
      {"a command refused for want of --allow-commands", "", "docshow play X.EXE --keys Esc", 0,
       "did not run the document's command (no --allow-commands): echo ran > ran.txt",
       "test ! -e ran.txt"},
  };
  for (const auto& c : cases) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer reserves far more address space than any memory limit these cases set.
    if (std::string(c.what).find("memory") != std::string::npos) {
      continue;
    }
#endif
    const Run run = Shell(c.setup, c.command, c.afterwards);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.what << ": " << run.err;
    if (*c.says == '\0') {
      EXPECT_EQ(run.err, "") << c.what;
    } else {
      EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": not one line: " << run.err;
    }
    EXPECT_TRUE(run.afterwards_holds) << c.what << ": " << c.afterwards;
    for (const std::string& name : Files()) {
      EXPECT_FALSE(name.starts_with(".docshow")) << c.what << ": " << name << " left behind";
      if (name.starts_with(".docshow")) {
        std::filesystem::remove(Path(name));
      }
    }
  }
}

}  // namespace
}  // namespace docshow::hosts
