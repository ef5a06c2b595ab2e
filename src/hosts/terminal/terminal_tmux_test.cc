// docshow view in a real terminal: tmux runs it, keys go in as a user types them, and every cell
// the pane then shows (glyph and colours) must be the emulated screen's, as docshow play shows
// it after the same keys. The bytes docshow wrote are also replayed into a fresh pane, which must
// end up the same: the output does not depend on how the terminal was driven meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/pc_display/cell_style.h"
#include "hosts/terminal/test_terminal.h"
#include "image/cp437.h"
#include "test_support/temp_folder.h"
#include "test_support/text_bytes.h"
#include "test_support/tmux_session.h"

namespace docshow::hosts {
namespace {

namespace fs = std::filesystem;
using docshow::testing::OutputOf;
using testing::TestTerminal;

using docshow::testing::Lines;

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!docshow::testing::Installed("tmux")) {
      GTEST_SKIP() << "needs tmux (scripts/setup installs it)";
    }
    server_ = "docshow-test-" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!server_.empty()) {
      Tmux("kill-server");
    }
  }

  std::string Tmux(const std::string& args) {
    return OutputOf("tmux -L " + server_ + " -f /dev/null " + args + " 2>/dev/null");
  }

  // The pane's cells, with their colours, in a model of the terminal.
  TestTerminal Capture(const std::string& target) {
    TestTerminal terminal(25, 80);
    const std::vector<std::string> lines = Lines(Tmux("capture-pane -p -e -N -t " + target));
    for (size_t row = 0; row < lines.size() && row < 25; ++row) {
      terminal.Feed("\x1b[" + std::to_string(row + 1) + ";1H" + lines[row]);
    }
    return terminal;
  }

  // Waits until the pane's last row reads `status` without its trailing blanks (the screen has
  // settled); false after 10 s.
  bool WaitForStatus(const std::string& target, const std::string& status) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      const std::vector<std::string> lines = Lines(Tmux("capture-pane -p -t " + target));
      if (lines.size() >= 25 && Trimmed(lines[24]) == status) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static std::string Trimmed(const std::string& line) {
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }

  docshow::testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
  std::string server_;
};

// The cell the pane must show for a PC cell (its glyph as docshow play shows it), on a terminal
// of 16 colours.
TestTerminal::Cell Expected(char32_t glyph, uint8_t attribute) {
  const CellStyle style = StyleForAttribute(attribute, Display::kColour, ColourDepth::kSixteen);
  TestTerminal::Cell cell;
  cell.text.clear();
  image::AppendUtf8(style.hidden ? U' ' : glyph, cell.text);
  cell.foreground = style.foreground;
  cell.background = style.background;
  return cell;
}

TestTerminal::Cell Look(TestTerminal::Cell cell) {
  if (cell.text == " ") {
    cell.foreground = -1;
  }
  cell.bold = cell.blink = false;
  return cell;
}

TEST_F(TmuxTest, ThePaneShowsTheEmulatedScreenCellForCell) {
  std::string text;
  for (int line = 1; line <= 200; ++line) {
    text += "~1F" + std::to_string(line) + " plain, ~1Eyellow~1F, ~1A" +
            (line % 3 == 0 ? std::string("~06brown on black~1F") : std::string("green~1F")) +
            " \xe2\x95\x90\xe2\x95\x90\xe2\x95\x90 box " + std::string(line % 50, '.') + "\n";
  }
  std::ofstream(dir_ / "long.txt") << text;
  const std::string docshow = DOCSHOW_BINARY;
  ASSERT_EQ(std::system(("'" + docshow + "' make '" + (dir_ / "long.txt").string() + "' -o '" +
                         (dir_ / "LONG.EXE").string() + "' >/dev/null")
                            .c_str()),
            0);
  const struct {
    const char* name;
    const char* tmux_keys;  // as tmux send-keys names them
    const char* play_keys;
  } cases[] = {
      {"the first screen", "", ""},
      {"lines down and up", "Down Down Down Up", "Down Down Down Up"},
      {"pages", "NPage NPage PPage NPage", "PgDn PgDn PgUp PgDn"},
      {"sideways", "Right Down Left Right", "Right Down Left Right"},
      {"the end and a prompt", "End n", "End N"},
  };
  int session = 0;
  for (const auto& c : cases) {
    const std::string target = "s" + std::to_string(session++);
    const std::string recording = (dir_ / (target + ".bytes")).string();
    // docshow starts once the recording runs, so that it takes every byte.
    const std::string go = (dir_ / (target + ".go")).string();
    Tmux("new-session -d -s " + target + " -x 80 -y 25 \"while [ ! -e '" + go +
         "' ]; do sleep 0.05; done; TERM=tmux-256color LANG=C.UTF-8 exec '" + docshow + "' view '" +
         (dir_ / "LONG.EXE").string() + "'\"");
    Tmux("pipe-pane -o -t " + target + " 'cat > " + recording + "'");
    std::ofstream{go};
    const std::string snapshot =
        OutputOf("'" + docshow + "' play '" + (dir_ / "LONG.EXE").string() + "' --attrs --keys '" +
                 c.play_keys + "'");
    const std::vector<std::string> rows = Lines(snapshot);
    ASSERT_EQ(rows.size(), 51u) << c.name;
    const std::string status = Trimmed(rows[25]);
    // Keys one at a time, each after the last has been shown, as a reader types them.
    ASSERT_TRUE(
        WaitForStatus(target, Trimmed(Lines(OutputOf("'" + docshow + "' play '" +
                                                     (dir_ / "LONG.EXE").string() + "'"))[25])))
        << c.name << ": the first screen";
    std::istringstream keys(c.tmux_keys);
    for (std::string key; keys >> key;) {
      Tmux("send-keys -t " + target + " " + key);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(WaitForStatus(target, status)) << c.name;
    Tmux("pipe-pane -t " + target);  // ends the recording
    const std::string replay = target + "r";
    // The bytes as they are: no newline translation on the way.
    Tmux("new-session -d -s " + replay + " -x 80 -y 25 \"stty raw -echo; cat '" + recording +
         "'; sleep 60\"");
    ASSERT_TRUE(WaitForStatus(replay, status)) << c.name << ": the replay";
    for (const std::string& pane : {target, replay}) {
      const TestTerminal terminal = Capture(pane);
      int wrong = 0;
      for (int row = 0; row < 25; ++row) {
        std::string characters = rows[1 + row];
        // The rows are the PC glyphs in UTF-8.
        const std::string& attributes = rows[26 + row];
        std::vector<char32_t> glyphs;
        for (size_t i = 0; i < characters.size();) {
          const auto lead = static_cast<unsigned char>(characters[i]);
          const size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
          char32_t value = size == 1 ? lead : lead & (0xFF >> (size + 1));
          for (size_t k = 1; k < size; ++k) {
            value = (value << 6) | (static_cast<unsigned char>(characters[i + k]) & 0x3F);
          }
          glyphs.push_back(value);
          i += size;
        }
        for (int column = 0; column < 80 && column < static_cast<int>(glyphs.size()); ++column) {
          const uint8_t attribute = static_cast<uint8_t>(
              std::stoi(attributes.substr(static_cast<size_t>(column) * 2, 2), nullptr, 16));
          const TestTerminal::Cell want = Expected(glyphs[column], attribute);
          const TestTerminal::Cell got = terminal.at(row, column);
          if (Look(got) != Look(want) && ++wrong <= 3) {
            ADD_FAILURE() << c.name << " (" << pane << "): cell (" << row << "," << column
                          << ") shows \"" << got.text << "\" fg " << got.foreground << " bg "
                          << got.background << ", want \"" << want.text << "\" fg "
                          << want.foreground << " bg " << want.background;
          }
        }
      }
    }
  }
}

// A Markdown file as a reader sees it: docshow view --watch shows it as make would make it, its
// function keys jump to its sections, and a change to the file is shown at once.
TEST_F(TmuxTest, ViewWatchShowsMarkdownAsItIsEdited) {
  const fs::path notes = dir_ / "NOTES.md";
  const auto write = [&](const std::string& second) {
    std::ofstream(notes) << "# Notes\n\n## First\n\nSome *text*.\n\n## " << second
                         << "\n\n- a list\n";
  };
  write("Second");
  Tmux("new-session -d -s md -x 80 -y 25 \"TERM=tmux-256color LANG=C.UTF-8 exec '" DOCSHOW_BINARY
       "' view --watch '" +
       notes.string() + "'\"");
  const auto row = [&](size_t k) {
    const std::vector<std::string> lines = Lines(Tmux("capture-pane -p -t md"));
    return lines.size() > k ? Trimmed(lines[k]) : std::string();
  };
  // Waits until row `k` reads `text` (false after 10 s).
  const auto wait_for_row = [&](size_t k, const std::string& text) {
    for (int attempt = 0; attempt < 200 && row(k) != text; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return row(k) == text;
  };
  const std::string help = "Esc=Quit,F1-F2=Sections,Home=Contents,F=Find,C=Cont,T=Write";
  ASSERT_TRUE(WaitForStatus("md", help + "    Row=0001,Col=001"));
  EXPECT_EQ(row(0).find("Notes"), 37u) << row(0);
  EXPECT_EQ(row(1), "Contents");
  EXPECT_EQ(row(3), "  F1  First");
  EXPECT_EQ(row(4), "  F2  Second");
  Tmux("send-keys -t md F2");
  ASSERT_TRUE(wait_for_row(1, "Second"));
  EXPECT_EQ(row(3), "\u2022 a list");
  EXPECT_EQ(row(24), help + "    Row=0012,Col=001");

  // The file changed: the document is made again and shown where the reader was.
  write("Changed");
  ASSERT_TRUE(wait_for_row(1, "Changed"));
  Tmux("send-keys -t md Home");
  ASSERT_TRUE(wait_for_row(4, "  F2  Changed"));
}

}  // namespace
}  // namespace docshow::hosts
