// Restarts without end, found by running the viewer headless: from the first screen, from each
// page that PgDn brings, and from each label that F1..F10 reach. Whenever the viewer has to cut
// a chain of restarts (or never stops), the lines whose commands took part are named.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "hosts/codes/command_letters.h"
#include "hosts/lint/document.h"
#include "hosts/lint/warning_ids.h"
#include "hosts/player/player.h"
#include "platform/registers.h"
#include "screen/screen.h"

namespace docshow::lint {
namespace {

constexpr uint8_t kKeyboardService = 0x16;
constexpr uint8_t kReadKey = 0x00;

// Where one run of the viewer starts and what each key of it brings; the screen reached after
// key k (0: at start) is described by reached[k].
struct Run {
  std::string keys;
  std::vector<std::string> reached;
};

// What a run showed after each key: the screens a chain of restarts drew, and how it ended.
struct Phase {
  std::set<int> tops;  // TopLine of every full redraw before the next key was read
  bool cut = false;
};

class RunWatcher {
 public:
  explicit RunWatcher(const CutProbe& cut) : cut_(cut) {}

  void Attach(platform::Machine& machine) {
    machine.SetTrace([this, &machine](uint8_t vector, const platform::Registers& regs) {
      image::ProgramSegment segment(machine.memory().Segment(machine.program_segment()));
      Phase& phase = phases_[reads_];
      if (cut_(segment)) {
        phase.cut = true;
      }
      if (screen::StartsFullRedraw(vector, regs)) {
        phase.tops.insert(segment.TopLine());
      }
      if (vector == kKeyboardService && regs.ah() == kReadKey) {
        ++reads_;
        phases_[reads_].tops.clear();
      }
    });
  }
  const std::map<size_t, Phase>& phases() const { return phases_; }
  size_t reads() const { return reads_; }

 private:
  const CutProbe& cut_;
  std::map<size_t, Phase> phases_;
  size_t reads_ = 0;
};

class RestartChecker {
 public:
  RestartChecker(const Document& document, std::vector<Finding>& findings, const CutProbe& cut)
      : document_(document), findings_(findings), cut_(cut) {}

  void Check(const Run& run) {
    RunWatcher watcher(cut_);
    hosts::PlayOptions options;
    // Nothing of the document may reach the host: no command runs, no file is written.
    options.allow_commands = false;
    options.on_load = [&watcher](platform::Machine& machine) { watcher.Attach(machine); };
    const Result<std::vector<hosts::Snapshot>> played =
        hosts::Play(document_.image, run.keys, options);
    for (const auto& [key, phase] : watcher.phases()) {
      const bool runaway = !played && key == watcher.reads() && played.error().IsRunaway();
      if (phase.cut || runaway) {
        Report(phase, runaway, run.reached[std::min(key, run.reached.size() - 1)]);
      }
    }
  }

 private:
  // The restarting commands on the screens that the chain drew.
  std::vector<codes::DocumentCode> Involved(const Phase& phase) const {
    std::vector<codes::DocumentCode> involved;
    std::set<size_t> lines;
    for (int top : phase.tops) {
      for (int row = 0; row < screen::kTextRows; ++row) {
        const size_t line = static_cast<size_t>(top + row);
        if (top + row < 0 || line >= document_.lines.size() || !lines.insert(line).second) {
          continue;
        }
        for (const codes::DocumentCode& code : document_.lines[line].codes) {
          const std::optional<codes::CommandLetter> command = codes::FindCommandLetter(code.key);
          if (code.kind == codes::CodeKind::kCommand && command && command->restarts) {
            involved.push_back(code);
          }
        }
      }
    }
    std::sort(involved.begin(), involved.end(), [](const auto& a, const auto& b) {
      return std::tie(a.line, a.column) < std::tie(b.line, b.column);
    });
    return involved;
  }

  void Report(const Phase& phase, bool runaway, const std::string& reached) {
    const std::vector<codes::DocumentCode> involved = Involved(phase);
    std::string lines;
    std::set<size_t> named;
    for (const codes::DocumentCode& code : involved) {
      const size_t line = document_.At(code).line;
      if (named.insert(line).second) {
        lines += (lines.empty() ? "" : ", ") + std::to_string(line);
      }
    }
    if (!reported_.insert(lines).second) {
      return;  // the same chain, reached another way
    }
    codes::SourcePosition at{1, 1};
    if (!involved.empty()) {
      at = document_.At(involved.front());
    } else if (!phase.tops.empty()) {
      at = {static_cast<size_t>(std::max(*phase.tops.begin(), 0)) + 1, 1};
    }
    std::string message = runaway ? "the viewer restarts without end and never reads a key again"
                                  : "restarts without end: the view keeps coming back to where "
                                    "it was, and the viewer cuts the chain";
    message += " (" + reached;
    if (!lines.empty()) {
      message += named.size() == 1 ? "; the command on line " : "; the commands on lines ";
      message += lines;
    }
    findings_.push_back(
        {Severity::kWarning, at, message + ")", std::string(warning::kEndlessRestart)});
  }

  const Document& document_;
  std::vector<Finding>& findings_;
  const CutProbe& cut_;
  std::set<std::string> reported_;
};

}  // namespace

void CheckRestarts(const Document& document, std::vector<Finding>& findings, const CutProbe& cut) {
  if (document.image.empty()) {
    return;
  }
  RestartChecker checker(document, findings, cut);
  // The pages, one PgDn at a time down to the last.
  Run pages;
  pages.reached.push_back("from the first screen");
  const size_t page_count = (document.lines.size() + screen::kTextRows - 1) / screen::kTextRows;
  for (size_t page = 1; page < page_count; ++page) {
    pages.keys += "PgDn ";
    pages.reached.push_back("after PgDn to page " + std::to_string(page + 1));
  }
  checker.Check(pages);
  // Each label, a key press at a time: the first press from the top, then the next ones.
  for (int digit = 0; digit < 10; ++digit) {
    const std::string key = "F" + std::to_string(digit == 0 ? 10 : digit);
    const std::string label = "~#" + std::to_string(digit);
    size_t count = 0;
    for (size_t at = 0; (at = std::string_view(reinterpret_cast<const char*>(document.text.data()),
                                               document.text.size())
                                  .find(label, at)) != std::string_view::npos;
         ++at) {
      ++count;
    }
    if (count == 0) {
      continue;
    }
    Run labels;
    labels.reached.push_back("from the first screen");
    for (size_t press = 1; press <= count; ++press) {
      labels.keys += key + " ";
      labels.reached.push_back(press == 1 ? "after " + key
                                          : "after " + key + " pressed " + std::to_string(press) +
                                                " times");
    }
    checker.Check(labels);
  }
}

}  // namespace docshow::lint
