// Restarts without end, found by running the viewer headless: from the first screen, from each
// page that PgDn brings, and from each label that F1..F10 reach. Whenever the viewer has to cut
// a chain of restarts (or never stops), the lines whose commands took part are named.
//
// Each long chain is followed once. What a chain does next depends only on the state its screen
// is drawn from (render/restart_watch.h), so once a chain reaches a state that an earlier key's
// chain was drawn from, it goes on as that one did. When that took much work, lint cuts it
// there, as the viewer cuts a chain that goes round, and takes the rest of its screens and its
// end from the earlier chain; the keys after it then start from that screen. A short one is
// followed again, so that the next key starts where the viewer's own watch leaves the view. The
// interrupt calls watched in the whole check have a bound; the chain under way when it is
// reached is a warning of its own, and the check goes no further.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "hosts/codes/command_letters.h"
#include "hosts/lint/document.h"
#include "hosts/lint/warning_ids.h"
#include "hosts/player/player.h"
#include "image/format.h"
#include "platform/interrupt_vectors.h"
#include "platform/registers.h"
#include "screen/screen.h"

namespace docshow::lint {
namespace {

// A chain that goes on as an earlier one did is followed again when the rest of that one took
// fewer interrupt calls than this, a few milliseconds: the chains of an ordinary document do.
constexpr uint64_t kFollowedAgainBelow = 100'000;

// Thrown from the trace to end the run once the check has watched all the calls it may.
struct BoundReached {};

// Where one run of the viewer starts and what each key of it brings; the screen reached after
// key k (0: at start) is described by reached[k].
struct Run {
  std::string keys;
  std::vector<std::string> reached;
};

// What a screen is drawn from, and so what the chain does from there on: the view, and the
// request and mode words.
using DrawState = std::array<uint16_t, 4>;
DrawState DrawStateOf(const image::ProgramSegment& segment) {
  return {static_cast<uint16_t>(segment.TopLine()), static_cast<uint16_t>(segment.LeftOffset()),
          segment.Word(image::kAutoScrollRequest), segment.Word(image::kHiddenText)};
}

// How a chain of restarts ended.
enum class End {
  kRead,     // the viewer read the next key: the chain ended by itself
  kCut,      // the viewer cut it
  kRunaway,  // the viewer never read a key again
  kTooLong,  // the check's bound was reached while it went on
};

// One key's chain: the screens it drew from states no chain had been drawn from before, and how
// it ended, or the earlier chain it joined.
struct Chain {
  size_t run = 0;  // which run, and which key of it (0: the start)
  size_t key = 0;
  std::set<int> tops;                 // TopLine of every full redraw it drew
  std::optional<int> start_top;       // TopLine of its first
  uint64_t calls = 0;                 // interrupt calls it made
  std::vector<int> first_tops;        // TopLine of each state first drawn in this chain, in order
  std::vector<uint64_t> first_calls;  // and how many calls it had made by then
  std::optional<size_t> round;        // where in first_tops the round it went on begins
  std::optional<std::pair<size_t, size_t>> joined;  // chain and first_tops index it went on as
  bool cut_at_join = false;                         // lint cut it there, and did not follow it on
  // It asked for the time or whether a key waits (automatic scrolling does): what it did then
  // depended on more than the states it drew from, so no other chain is taken to go on as it.
  bool timed = false;
  End end = End::kRead;
};

class RestartChecker {
 public:
  RestartChecker(const Document& document, std::vector<Finding>& findings, const CutProbe& cut,
                 uint64_t most_calls)
      : document_(document), findings_(findings), cut_(cut), most_calls_(most_calls) {}

  // Runs the viewer through `run` and notes its chains; false once the bound has been reached.
  bool Check(const Run& run) {
    if (exhausted_) {
      return false;
    }
    runs_.push_back(run);
    const size_t first_chain = chains_.size();
    StartChain(0);
    hosts::PlayOptions options;
    // Nothing of the document may reach the host: no command runs, no file is written.
    options.commands = platform::CommandPolicy::kRefuse;
    options.on_load = [this](platform::Machine& machine) {
      machine.SetTrace([this, &machine](uint8_t vector, const platform::Registers& regs) {
        image::ProgramSegment segment(machine.memory().Segment(machine.program_segment()));
        Watch(segment, vector, regs);
      });
    };
    try {
      const Result<std::vector<hosts::Snapshot>> played =
          hosts::Play(document_.image, run.keys, options);
      if (!played && played.error().message.starts_with("stopped the program") &&
          !chains_.back().cut_at_join) {
        chains_.back().end = End::kRunaway;
      }
    } catch (const BoundReached&) {
      chains_.back().end = End::kTooLong;
      exhausted_ = true;
    }
    for (size_t k = first_chain; k < chains_.size(); ++k) {
      Report(k);
    }
    return !exhausted_;
  }

 private:
  void StartChain(size_t key) {
    Chain chain;
    chain.run = runs_.size() - 1;
    chain.key = key;
    chains_.push_back(std::move(chain));
  }

  // Called with every interrupt call: a vector index, no lookup, except once per screen drawn.
  void Watch(image::ProgramSegment& segment, uint8_t vector, const platform::Registers& regs) {
    if (++calls_ > most_calls_) {
      throw BoundReached{};
    }
    Chain& chain = chains_.back();
    ++chain.calls;
    if (!chain.cut_at_join && cut_(segment)) {
      chain.end = End::kCut;
    }
    if (vector == platform::kClockService ||
        (vector == platform::kKeyboardService && regs.ah() != platform::kReadKeyFunction)) {
      chain.timed = true;
    }
    if (screen::StartsFullRedraw(vector, regs)) {
      chain.tops.insert(segment.TopLine());
      if (!chain.start_top) {
        chain.start_top = segment.TopLine();
      }
      // Once it has joined an earlier chain, every screen it draws is one that chain drew. What
      // the viewer draws once it has cut a chain depends on where in a screen it did.
      if (!chain.joined && !chain.timed && chain.end != End::kCut) {
        Drawn(segment, chain);
      }
    }
    if (vector == platform::kKeyboardService && regs.ah() == platform::kReadKeyFunction) {
      StartChain(chain.key + 1);
    }
  }

  // A screen of the chain under way is about to be drawn from the state the segment holds.
  void Drawn(image::ProgramSegment& segment, Chain& chain) {
    const size_t index = chains_.size() - 1;
    const auto [place, first] =
        drawn_.try_emplace(DrawStateOf(segment), index, chain.first_tops.size());
    if (!first && chains_[place->second.first].timed) {
      return;
    }
    if (first) {
      chain.first_tops.push_back(segment.TopLine());
      chain.first_calls.push_back(chain.calls);
    } else if (place->second.first == index) {
      // Round again: the viewer's own watch sees that and cuts the chain.
      chain.round =
          chain.round ? std::min(*chain.round, place->second.second) : place->second.second;
      return;
    } else {
      chain.joined = place->second;
      if (CallsOnward(chain.joined->first, chain.joined->second) >= kFollowedAgainBelow) {
        chain.cut_at_join = true;
        // Nothing restarts from here to the next key: the screen is drawn to the end.
        render::CutRestartChain(segment);
      }
    }
  }

  // The interrupt calls that chain `chain_index` made from first_tops[from] on, following the
  // chains it joined.
  uint64_t CallsOnward(size_t chain_index, size_t from) const {
    uint64_t calls = 0;
    for (std::optional<std::pair<size_t, size_t>> place{{chain_index, from}}; place;) {
      const Chain& chain = chains_[place->first];
      const size_t start = chain.round ? std::min(place->second, *chain.round) : place->second;
      calls += chain.calls - chain.first_calls[start];
      place = chain.cut_at_join ? chain.joined : std::nullopt;
    }
    return calls;
  }

  // The TopLines that a chain drew from first_tops[from] on, and how it ended, following the
  // chains it joined.
  std::pair<const std::set<int>*, End> Onward(size_t chain_index, size_t from) {
    const Chain& chain = chains_[chain_index];
    if (chain.round) {
      from = std::min(from, *chain.round);  // the round comes back to its start
    }
    const std::pair<size_t, size_t> place{chain_index, from};
    if (const auto known = onward_.find(place); known != onward_.end()) {
      return {&known->second.first, known->second.second};
    }
    std::set<int> tops(chain.first_tops.begin() + static_cast<std::ptrdiff_t>(from),
                       chain.first_tops.end());
    End end = chain.end;
    if (chain.joined) {
      const auto [rest, rest_end] = Onward(chain.joined->first, chain.joined->second);
      tops.insert(rest->begin(), rest->end());
      if (chain.cut_at_join) {
        end = rest_end;
      }
    }
    const auto& stored = onward_.emplace(place, std::pair{std::move(tops), end}).first->second;
    return {&stored.first, stored.second};
  }

  void Report(size_t chain_index) {
    const Chain& chain = chains_[chain_index];
    const Run& run = runs_[chain.run];
    const std::string& reached = run.reached[std::min(chain.key, run.reached.size() - 1)];
    if (chain.end == End::kTooLong) {
      ReportTooLong(chain, reached);
      return;
    }
    const std::set<int>* tops = &chain.tops;
    End end = chain.end;
    std::set<int> all;
    if (chain.joined) {
      const auto [rest, rest_end] = Onward(chain.joined->first, chain.joined->second);
      if (chain.cut_at_join) {
        end = rest_end;
      }
      if (std::includes(rest->begin(), rest->end(), tops->begin(), tops->end())) {
        tops = rest;
      } else {
        all = *rest;
        all.insert(tops->begin(), tops->end());
        tops = &all;
      }
    }
    // A chain that joined one cut short by the bound was not followed to its end either.
    if (end == End::kRead || end == End::kTooLong || !reported_tops_.insert(*tops).second) {
      return;  // ended by itself, or the same screens as a chain reported before
    }
    ReportCut(*tops, end == End::kRunaway, reached);
  }

  // The restarting commands on the screens drawn from `tops`.
  std::vector<codes::DocumentCode> Involved(const std::set<int>& tops) const {
    std::vector<codes::DocumentCode> involved;
    std::set<size_t> lines;
    for (int top : tops) {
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

  // Where a report about the screens drawn from `tops` points: their first restarting command,
  // else the first of those screens.
  codes::SourcePosition PlaceOf(const std::vector<codes::DocumentCode>& involved,
                                const std::set<int>& tops) const {
    if (!involved.empty()) {
      return document_.At(involved.front());
    }
    if (!tops.empty()) {
      return {static_cast<size_t>(std::max(*tops.begin(), 0)) + 1, 1};
    }
    return {1, 1};
  }

  void ReportCut(const std::set<int>& tops, bool runaway, const std::string& reached) {
    const std::vector<codes::DocumentCode> involved = Involved(tops);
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
    std::string message = runaway ? "the viewer restarts without end and never reads a key again"
                                  : "restarts without end: the view keeps coming back to where "
                                    "it was, and the viewer cuts the chain";
    message += " (" + reached;
    if (!lines.empty()) {
      message += named.size() == 1 ? "; the command on line " : "; the commands on lines ";
      message += lines;
    }
    findings_.push_back({Severity::kWarning, PlaceOf(involved, tops), message + ")",
                         std::string(warning::kEndlessRestart)});
  }

  // The chain under way when the bound was reached, named by the screen it started from.
  void ReportTooLong(const Chain& chain, const std::string& reached) {
    std::set<int> start;
    if (chain.start_top) {
      start.insert(*chain.start_top);
    }
    const std::vector<codes::DocumentCode> involved = Involved(start);
    std::string message =
        "restarts too long to follow: the viewer had not read a key again when the restart check "
        "had watched " +
        image::Grouped(most_calls_) + " of its calls (" + reached;
    if (!involved.empty()) {
      message += "; the chain starts at the command on line " +
                 std::to_string(document_.At(involved.front()).line);
    }
    message += "); no screen after it was checked";
    findings_.push_back({Severity::kWarning, PlaceOf(involved, start), message,
                         std::string(warning::kRestartTooLong)});
  }

  const Document& document_;
  std::vector<Finding>& findings_;
  const CutProbe& cut_;
  const uint64_t most_calls_;
  std::vector<Run> runs_;
  std::vector<Chain> chains_;
  // The chain, and the index in its first_tops, that first drew a screen from each state.
  std::map<DrawState, std::pair<size_t, size_t>> drawn_;
  std::map<std::pair<size_t, size_t>, std::pair<std::set<int>, End>> onward_;
  uint64_t calls_ = 0;
  bool exhausted_ = false;
  std::set<std::set<int>> reported_tops_;
  std::set<std::string> reported_;
};

}  // namespace

void CheckRestarts(const Document& document, std::vector<Finding>& findings, const CutProbe& cut,
                   uint64_t most_calls) {
  if (document.image.empty()) {
    return;
  }
  RestartChecker checker(document, findings, cut, most_calls);
  // The pages, one PgDn at a time down to the last.
  Run pages;
  pages.reached.push_back("from the first screen");
  const size_t page_count = (document.lines.size() + screen::kTextRows - 1) / screen::kTextRows;
  for (size_t page = 1; page < page_count; ++page) {
    pages.keys += "PgDn ";
    pages.reached.push_back("after PgDn to page " + std::to_string(page + 1));
  }
  if (!checker.Check(pages)) {
    return;
  }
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
    if (!checker.Check(labels)) {
      return;
    }
  }
}

}  // namespace docshow::lint
