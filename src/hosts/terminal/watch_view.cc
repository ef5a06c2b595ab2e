#include "hosts/terminal/watch_view.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/key_reader.h"
#include "hosts/keys/pc_keyboard.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/default_title.h"
#include "hosts/terminal/file_stamp.h"
#include "hosts/terminal/terminal_display.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/terminal/terminal_session.h"
#include "image/image_builder.h"
#include "image/segment.h"
#include "image/viewer_code.h"
#include "navigate/movement.h"
#include "platform/machine.h"
#include "platform/registers.h"
#include "screen/screen.h"

namespace docshow::hosts {
namespace {

// Thrown out of a run when the watched file has changed.
struct FileChanged {};

constexpr size_t kErrorTextWidth = 76;

image::ProgramSegment SegmentOf(platform::Machine& machine) {
  return image::ProgramSegment(machine.memory().Segment(machine.program_segment()));
}

// The longest line of the loaded document, in bytes.
uint16_t WidestLine(const image::ProgramSegment& segment) {
  uint16_t widest = 0;
  for (uint16_t k = 0; k + 1 < segment.LineTableCount(); ++k) {
    // Each line ends in CR LF, which the count leaves out.
    const uint16_t length =
        static_cast<uint16_t>(segment.LineStart(k + 1) - segment.LineStart(k) - 2);
    widest = std::max(widest, length);
  }
  return widest;
}

// Opens a run at `position` as a reader's keys reach it: start-up draws the first screen from
// the top, so that the title, the help line and the colours are what the document sets there,
// and at the viewer's first wait for a command key the view is set one side step right of the
// place and Left is typed, so that the viewer itself redraws the whole screen at the place. Left
// changes nothing but LeftOffset (PgUp would pull a TopLine that a label jump left below the
// last page's top back up). Keys the reader typed meanwhile, or a keyboard the document locked
// (where Left is refused), leave the run where the document has it. `opened` is set to where
// the run went.
void OpenAt(platform::Machine& machine, ViewPosition position,
            std::shared_ptr<std::optional<ViewPosition>> opened) {
  auto previous_vector = std::make_shared<uint8_t>(0);
  machine.SetTrace([&machine, position, opened, previous_vector](uint8_t vector,
                                                                 const platform::Registers& regs) {
    const uint8_t previous = std::exchange(*previous_vector, vector);
    if (opened->has_value() || !core::ReadsCommandKey(previous, vector, regs)) {
      return;
    }
    image::ProgramSegment segment = SegmentOf(machine);
    const ViewPosition top{segment.TopLine(), segment.LeftOffset()};
    const ViewPosition kept = KeptPosition(
        position, static_cast<uint16_t>(segment.LineTableCount() - 1), WidestLine(segment));
    if (kept == top || !machine.keyboard().Empty() || segment.KeyboardLock() != 0) {
      *opened = top;
      return;
    }
    segment.SetTopLine(kept.top_line);
    segment.SetLeftOffset(static_cast<int16_t>(kept.left_offset + navigate::kSideStep));
    machine.keyboard().Type(*NamedKey("Left"));
    *opened = kept;
  });
}

// Waits until the file has stopped changing (an editor or a script may write it in parts), for
// at most a second.
void WaitUntilStill(const std::string& path) {
  constexpr timespec kPause{0, 50'000'000};
  FileStamp before = StampOf(path);
  for (int tries = 0; tries < 20; ++tries) {
    nanosleep(&kPause, nullptr);
    const FileStamp now = StampOf(path);
    if (now == before) {
      return;
    }
    before = now;
  }
}

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// The watching view's runs, one for each state of the file, until the reader leaves.
Result<int> Watch(const WatchedFile& file, const platform::ProgramEntry& entry, TerminalHost& host,
                  TerminalDisplay& display, platform::FileSystem& files,
                  const platform::MachineOptions& machine_options) {
  std::optional<Result<int>> result;
  // Where the reader wants to be: kept across a document too short for it, or an error.
  ViewPosition position;
  while (!result) {
    const FileStamp stamp = StampOf(file.path);
    Result<std::vector<uint8_t>> made = file.make();
    prepare::TextFindings found = file.lint();
    display.SetNotes(std::move(found.lines), FindingsCount(found));
    const bool showing_error = !made;
    const std::vector<uint8_t> image =
        made ? std::move(*made) : ErrorDocumentImage(file.path, made.error().message);
    int64_t last_look_ms = MonotonicMs();
    host.SetWatch([&] {
      if (MonotonicMs() - last_look_ms < TerminalHost::kWatchIntervalMs) {
        return;
      }
      last_look_ms = MonotonicMs();
      if (StampOf(file.path) != stamp) {
        throw FileChanged{};
      }
    });
    platform::Machine machine(host, files, machine_options);
    const Result<platform::LoadedProgram> program = platform::LoadProgram(machine, image);
    if (!program) {
      return Error{program.error().message};
    }
    auto opened = std::make_shared<std::optional<ViewPosition>>();
    if (!showing_error) {
      OpenAt(machine, position, opened);
    }
    try {
      result = platform::RunProgram(machine, *program, entry);
    } catch (const FileChanged&) {
      const image::ProgramSegment segment = SegmentOf(machine);
      const ViewPosition now{segment.TopLine(), segment.LeftOffset()};
      // Only a move of the reader's own changes the place wanted.
      if (!showing_error && *opened && now != **opened) {
        position = now;
      }
      WaitUntilStill(file.path);
    }
  }
  return *result;
}

}  // namespace

ViewPosition KeptPosition(ViewPosition was, uint16_t line_count, uint16_t widest) {
  ViewPosition kept = was;
  if (kept.top_line < 0 || kept.top_line >= line_count) {
    kept.top_line = static_cast<int16_t>(std::max(0, line_count - int{screen::kTextRows}));
  }
  if (kept.left_offset < 0 || kept.left_offset >= widest) {
    kept.left_offset = 0;
  }
  return kept;
}

std::vector<uint8_t> ErrorDocumentImage(const std::string& path, const std::string& message) {
  // The PC characters of the words, one for each character ('?' for one without a glyph, as in
  // the default title), so that nothing in them can fail to convert; a tilde is written as the
  // code for one, so that it shows as itself. Long lines are wrapped.
  const auto pc = [](const std::string& words) {
    const std::vector<uint8_t> shown = prepare::ShownAsPcCharacters(words);
    return std::string(shown.begin(), shown.end());
  };
  const auto line = [](const std::string& shown) {
    std::string out = "  ";
    for (const char c : shown) {
      out += c == '~' ? "~~" : std::string(1, c);
    }
    return out + "\r\n";
  };
  std::string text = "\r\n" + line("docshow cannot make " + pc(path) + ":") + "\r\n";
  std::string rest = pc(message);
  while (!rest.empty()) {
    size_t cut = rest.size() <= kErrorTextWidth ? rest.size() : rest.rfind(' ', kErrorTextWidth);
    if (cut == std::string::npos || cut == 0) {
      cut = std::min(rest.size(), kErrorTextWidth);
    }
    text += line(rest.substr(0, cut));
    rest.erase(0, std::min(rest.size(), cut + 1));
  }
  text += "\r\n  The document comes back as soon as the file is fixed. Esc quits.\r\n";
  std::string title = "docshow view --watch: error";
  const std::vector<uint8_t> text_bytes(text.begin(), text.end());
  const std::vector<uint8_t> title_bytes(title.begin(), title.end());
  const Result<std::vector<uint8_t>> banner = prepare::ComposeBanner(prepare::DefaultNotice());
  Result<std::vector<uint8_t>> image =
      image::BuildImage(text_bytes, title_bytes, *banner, image::BuiltInViewerCode());
  return image ? std::move(*image) : std::vector<uint8_t>{};
}

std::string FindingsCount(const prepare::TextFindings& found) {
  std::string count;
  const auto add = [&count](size_t number, const char* kind) {
    if (number != 0) {
      count += (count.empty() ? "lint: " : ", ") + std::to_string(number) + " " + kind +
               (number == 1 ? "" : "s");
    }
  };
  add(found.errors, "error");
  add(found.warnings, "warning");
  add(found.notes, "note");
  return count;
}

Result<int> WatchOnTerminal(const WatchedFile& file, const ViewOptions& options,
                            const platform::ProgramEntry& entry) {
  return RunOnTerminal(
      options, [&](TerminalHost& host, TerminalDisplay& display, platform::FileSystem& files,
                   const platform::MachineOptions& machine_options) {
        return Watch(file, entry, host, display, files, machine_options);
      });
}

}  // namespace docshow::hosts
