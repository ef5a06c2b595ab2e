// The differential suite: every scenario runs twice, once as the real DOS program in DOSBox (with
// KEYTSR.COM typing the keys and taking the snapshots) and once in the headless player, and the
// snapshots must agree cell by cell: characters, attributes, cursor, and whether the program has
// ended. All scenarios of one video mode share one DOSBox run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dosbox_scenarios.h"
#include "hosts/player/key_script.h"
#include "hosts/player/player.h"
#include "hosts/prepare/banner.h"
#include "image/check.h"
#include "image/image_builder.h"
#include "image/viewer_code.h"
#include "test_support/assert_ok.h"

namespace docshow::viewer86 {
namespace {

namespace fs = std::filesystem;

// Compare turns cell numbers into rows and columns with a literal 80, so kColumns must stay equal
// to that.
constexpr int kCells = platform::Screen::kRows * platform::Screen::kColumns;
// Four header bytes, then two bytes per cell: on an 80 by 25 screen 4 + 4000 = 4004. ReadSnapshots
// steps through the file by this amount, so it must match what KEYTSR.COM writes.
constexpr size_t kRecordSize = 4 + 2 * kCells;

// A snapshot as KEYTSR.COM records it.
struct DosSnapshot {
  // Compare counts only 'E' as ended; 'D' and 'W' both read as still running there. The test body
  // also looks at the last record, where 'D' means that the program did not get through its
  // script.
  char state = 0;  // 'D' dump, 'W' waiting, 'E' ended
  int cursor_row = 0;
  int cursor_column = 0;
  std::vector<uint8_t> cells;  // character, attribute, row by row
};

// A file that cannot be opened reads as an empty vector, not as an error. The test relies on this:
// a missing .SNP file fails its check for an empty list, and a missing written file differs from
// any non-empty text.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Only whole records are taken, so a partial one at the end of the file, as a killed DOSBox may
// leave, is dropped. The byte at offset 1 of the header is skipped.
std::vector<DosSnapshot> ReadSnapshots(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  std::vector<DosSnapshot> snapshots;
  for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    DosSnapshot snapshot;
    snapshot.state = static_cast<char>(bytes[at]);
    snapshot.cursor_row = bytes[at + 2];
    snapshot.cursor_column = bytes[at + 3];
    snapshot.cells.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecordSize));
    snapshots.push_back(std::move(snapshot));
  }
  return snapshots;
}

// The key script in KEYTSR's compiled form: 'K' char scan, 'T' n (char scan)*n, 'D', 'W' dword.
Result<std::vector<uint8_t>> CompileScript(const std::string& script) {
  Result<hosts::KeyScript> parsed = hosts::ParseKeyScript(script);
  if (!parsed.ok()) {
    return parsed.error();
  }
  std::vector<uint8_t> compiled;
  for (const hosts::ScriptItem& item : *parsed) {
    switch (item.kind) {
      case hosts::ScriptItem::Kind::kKey:
        compiled.push_back('K');
        compiled.push_back(item.keys.at(0).character);
        compiled.push_back(item.keys.at(0).scan);
        break;
      case hosts::ScriptItem::Kind::kTypeAhead:
        compiled.push_back('T');
        compiled.push_back(static_cast<uint8_t>(item.keys.size()));
        for (const platform::Key& key : item.keys) {
          compiled.push_back(key.character);
          compiled.push_back(key.scan);
        }
        break;
      case hosts::ScriptItem::Kind::kDump:
        compiled.push_back('D');
        break;
      case hosts::ScriptItem::Kind::kWait:
        compiled.push_back('W');
        // Low byte first, as the 8086 stores a dword: 300 ticks, 12Ch, become 2C 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
          compiled.push_back(static_cast<uint8_t>(item.ticks >> shift));
        }
        break;
    }
  }
  return compiled;
}

std::string Hex(int value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

// What differs between the DOS snapshots and the player's, in words; empty when they agree.
std::string Compare(const std::vector<DosSnapshot>& dos,
                    const std::vector<hosts::Snapshot>& player) {
  std::ostringstream out;
  if (dos.size() != player.size()) {
    out << "DOSBox took " << dos.size() << " snapshots, the player " << player.size() << "\n";
  }
  // With unequal counts the common leading part is still compared, so the report can show where
  // the two runs parted.
  for (size_t k = 0; k < std::min(dos.size(), player.size()); ++k) {
    const DosSnapshot& d = dos[k];
    const hosts::Snapshot& p = player[k];
    const bool dos_ended = d.state == 'E';
    if (dos_ended != p.ended) {
      out << "snapshot " << k << ": DOSBox " << (dos_ended ? "ended" : "waiting") << ", player "
          << (p.ended ? "ended" : "waiting") << "\n";
    }
    if (d.cursor_row != p.screen.cursor_row || d.cursor_column != p.screen.cursor_column) {
      out << "snapshot " << k << ": cursor DOSBox (" << d.cursor_row << "," << d.cursor_column
          << "), player (" << p.screen.cursor_row << "," << p.screen.cursor_column << ")\n";
    }
    int shown = 0;
    int differing = 0;
    for (int cell = 0; cell < kCells; ++cell) {
      const uint8_t character = d.cells[2 * cell];
      const uint8_t attribute = d.cells[2 * cell + 1];
      const platform::Cell& q = p.screen.cells[cell];
      if (character == q.character && attribute == q.attribute) {
        continue;
      }
      ++differing;
      if (++shown <= 8) {
        out << "snapshot " << k << ": cell (" << cell / 80 << "," << cell % 80 << ") DOSBox "
            << Hex(character) << "/" << Hex(attribute) << ", player " << Hex(q.character) << "/"
            << Hex(q.attribute) << "\n";
      }
    }
    if (differing > 0) {
      out << "snapshot " << k << ": " << differing << " cells differ; rows DOSBox | player:\n";
      for (int row = 0; row < platform::Screen::kRows; ++row) {
        std::string left, right;
        for (int column = 0; column < platform::Screen::kColumns; ++column) {
          const auto glyph = [](uint8_t c) { return c >= 0x20 && c < 0x7F ? char(c) : '.'; };
          left += glyph(d.cells[2 * (row * 80 + column)]);
          right += glyph(p.screen.cells[row * 80 + column].character);
        }
        // Rows are compared as printed, with a dot for every byte outside 20h to 7Eh. A difference
        // in attributes alone, or between two unprintable characters, prints no row and shows only
        // in the cell lines and the count above.
        if (left != right) {
          out << "  " << row << " " << left << "\n  " << row << " " << right << "\n";
        }
      }
    }
  }
  return out.str();
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which searches Scenario's own namespace but
// passes over the unnamed one; hence the break between the two unnamed blocks. Without it a
// scenario would be printed as raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

namespace {

class DosboxSuiteTest : public ::testing::TestWithParam<Scenario> {
 protected:
  // The tests work from what this leaves behind: the files under root_ and the two error maps.
  // When it returns early, root_ stays empty and each test skips itself.
  static void SetUpTestSuite() {
    if (std::string(DOCSHOW_DOSBOX).empty()) {
      skip_reason_ = "dosbox is not installed (apt-get install dosbox): the DOS program is not run";
      return;
    }
    root_ = fs::temp_directory_path() / ("docshow_dosbox_" + std::to_string(::getpid()));
    // A leftover folder from an earlier process with the same id has to go first: copy_file in
    // RunMode fails when KEYTSR.COM is already there.
    fs::remove_all(root_);
    for (const uint8_t mode : {uint8_t{3}, uint8_t{7}}) {
      RunMode(mode);
    }
  }

  // The images, scripts, snapshots and DOSBox's log stay for a look after a failure, or when
  // DOCSHOW_KEEP_DOSBOX is set.
  static void TearDownTestSuite() {
    if (!root_.empty() && !HasFailures() && !std::getenv("DOCSHOW_KEEP_DOSBOX")) {
      fs::remove_all(root_);
    }
  }

  static bool HasFailures() {
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    // This counts failures in the whole test program, so a failed test of another suite that ran
    // earlier also keeps the folder.
    return unit->failed_test_count() > 0;
  }

  static fs::path ModeFolder(uint8_t mode) { return root_ / ("mode" + std::to_string(mode)); }

  // Builds the images and compiled scripts of every scenario in `mode`, and runs them in one
  // DOSBox session.
  static void RunMode(uint8_t mode) {
    const fs::path folder = ModeFolder(mode);
    fs::create_directories(folder);
    fs::copy_file(DOCSHOW_KEYTSR, folder / "KEYTSR.COM");
    std::string batch = "@echo off\r\n";
    for (const Scenario& scenario : Scenarios()) {
      if (scenario.mode != mode) {
        continue;
      }
      // The scenario's .EXE, .KEY and .SNP files share this name in one folder, so it must be
      // unique within a mode, or one scenario would overwrite another's files.
      const std::string name = scenario.dos_name;
      Result<std::vector<uint8_t>> image = BuildScenarioImage(scenario);
      Result<std::vector<uint8_t>> script = CompileScript(scenario.keys);
      if (!image.ok() || !script.ok()) {
        // A scenario that cannot be built is left out of the batch, so the others still run and
        // only its own test fails. If both steps failed, the image's message is the one kept.
        setup_errors_[scenario.name] = !image.ok() ? image.error().message : script.error().message;
        continue;
      }
      WriteFile(folder / (name + ".EXE"), *image);
      WriteFile(folder / (name + ".KEY"), *script);
      // Each program starts on a cleared screen, as the player's does.
      batch += "cls\r\nKEYTSR " + name + ".KEY " + name + ".SNP\r\n" + name + ".EXE\r\n";
    }
    WriteText(folder / "RUN.BAT", batch);
    // Mode 7 needs a monochrome adapter, hence the Hercules machine. The folder is mounted as
    // drive C, so the tests can read back what the programs write there. RUN.BAT is started with
    // call because a batch file started without it does not return, and the exit that ends DOSBox
    // would not be reached.
    WriteText(folder / "DOSBOX.CNF",
              std::string("[dosbox]\nmachine=") + (mode == 7 ? "hercules" : "svga_s3") +
                  "\nmemsize=16\n[cpu]\ncore=normal\ncycles=max\n[mixer]\nnosound=true\n"
                  "[speaker]\npcspeaker=false\n[autoexec]\nmount c \"" +
                  folder.string() + "\"\nc:\ncall RUN.BAT\nexit\n");
    // SDL's dummy drivers let DOSBox run without a display or sound device. The limit of 120
    // seconds covers all scenarios of the mode together, not each one.
    const std::string command = "cd \"" + folder.string() +
                                "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " +
                                DOCSHOW_DOSBOX + " -conf DOSBOX.CNF > dosbox.log 2>&1";
    // On POSIX this is a wait status, not the bare exit code: timeout exits with 124 when it stops
    // the run, which is reported here as 124 * 256 = 31744.
    const int status = std::system(command.c_str());
    if (status != 0) {
      // The error is only noted here. Scenarios that finished before it are still compared and can
      // pass; the text is added to the message of those that did not finish.
      run_errors_[mode] = "DOSBox failed or timed out (status " + std::to_string(status) +
                          "); see " + (folder / "dosbox.log").string();
    }
  }

  static Result<std::vector<uint8_t>> BuildScenarioImage(const Scenario& scenario) {
    Result<std::vector<uint8_t>> banner = prepare::ComposeBanner(prepare::DefaultNotice());
    if (!banner.ok()) {
      return banner.error();
    }
    const std::vector<uint8_t> text(scenario.text.begin(), scenario.text.end());
    const std::vector<uint8_t> title(scenario.title.begin(), scenario.title.end());
    return image::BuildImage(text, title, *banner, image::BuiltInViewerCode());
  }

  // GoogleTest makes a new fixture object for each test, so what SetUpTestSuite finds out has to
  // live in statics.
  static inline std::string skip_reason_;
  static inline fs::path root_;
  static inline std::map<std::string, std::string> setup_errors_;
  static inline std::map<uint8_t, std::string> run_errors_;
};

TEST_P(DosboxSuiteTest, DosProgramShowsWhatThePlayerShows) {
  const Scenario& scenario = GetParam();
  if (!skip_reason_.empty()) {
    GTEST_SKIP() << skip_reason_;
  }
  // This comes before the snapshots are read: a scenario left out of the batch has no .SNP file
  // and would otherwise be reported as a program that did not finish.
  ASSERT_FALSE(setup_errors_.contains(scenario.name)) << setup_errors_[scenario.name];
  const fs::path folder = ModeFolder(scenario.mode);
  const std::vector<DosSnapshot> dos = ReadSnapshots(folder / (scenario.dos_name + ".SNP"));
  // A run that timed out still has the snapshots of the scenarios before the one that hung.
  ASSERT_TRUE(!dos.empty() && dos.back().state != 'D')
      << scenario.name << " (" << scenario.dos_name << "): the DOS program did not finish. "
      << run_errors_[scenario.mode];

  // The player gets a folder of its own, so that the files it writes do not replace those from
  // DOSBox; both sets are checked below.
  const fs::path player_folder = root_ / ("player_" + scenario.dos_name);
  fs::create_directories(player_folder);
  hosts::PlayOptions options;
  options.video_mode = scenario.mode;
  options.working_directory = player_folder.string();
  options.commands = platform::CommandPolicy::kAllow;  // DOSBox runs the scenarios' commands too
  const std::vector<uint8_t> image = ReadFile(folder / (scenario.dos_name + ".EXE"));
  // The program DOS ran is an image that `docshow check` accepts.
  const Result<image::ImageInfo> checked = image::CheckImage(image);
  EXPECT_OK(checked);
  Result<std::vector<hosts::Snapshot>> player = hosts::Play(image, scenario.keys, options);
  ASSERT_OK(player);

  const std::string differences = Compare(dos, *player);
  EXPECT_TRUE(differences.empty()) << scenario.name << " (" << scenario.dos_name << ", mode "
                                   << int{scenario.mode} << ", keys: " << scenario.keys << "):\n"
                                   << differences;

  // Files the document wrote: the same bytes on both sides, and the document text itself.
  for (const std::string& written : scenario.written_files) {
    // Each side is held against the text by itself, so a mismatch names the side that went wrong.
    const std::vector<uint8_t> from_dos = ReadFile(folder / written);
    const std::vector<uint8_t> from_player = ReadFile(player_folder / written);
    const std::vector<uint8_t> text(scenario.text.begin(), scenario.text.end());
    EXPECT_EQ(from_dos, text) << scenario.name << ": " << written << " written in DOSBox";
    EXPECT_EQ(from_player, text) << scenario.name << ": " << written << " written by the player";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DosboxSuiteTest, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& param_info) {
                           // GoogleTest takes only letters, digits and underscores in this name
                           // and wants each name once, so Scenario::name must keep to that.
                           return param_info.param.name;
                         });

}  // namespace
}  // namespace docshow::viewer86
