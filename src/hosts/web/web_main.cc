// The web viewer: the document image's viewer on the emulated PC, compiled to WebAssembly, with
// the entry points that the page calls and the page functions it calls back.
#include <emscripten.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "core/viewer.h"
#include "hosts/player/snapshot_format.h"
#include "hosts/web/browser_keys.h"
#include "hosts/web/viewer_wait.h"
#include "hosts/web/web_files.h"
#include "hosts/web/web_host.h"
#include "hosts/web/web_page.h"
#include "image/check.h"
#include "image/layout.h"
#include "platform/loader.h"

namespace docshow::hosts {
namespace web_page {

// The page defines Module.docshowPage before it starts the viewer.
EM_JS(int, TakeKeyJs, (), { return Module.docshowPage.takeKey(); });
EM_ASYNC_JS(void, WaitForInputJs, (double timeout_ms, int keys_in_buffer),
            { await Module.docshowPage.waitForInput(timeout_ms, keys_in_buffer != 0); });
EM_JS(void, ShowJs,
      (const uint8_t* on, const uint8_t* off, int row, int column, int red, int green, int blue,
       const char* state),
      { Module.docshowPage.show(on, off, row, column, red, green, blue, UTF8ToString(state)); });
EM_JS(void, OfferDownloadJs, (const char* name, const uint8_t* bytes, int size),
      { Module.docshowPage.offerDownload(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, ShowFaultJs, (const char* message),
      { Module.docshowPage.showFault(UTF8ToString(message)); });
EM_JS(void, ShowRefusedCommandJs, (const char* command),
      { Module.docshowPage.showRefusedCommand(UTF8ToString(command)); });

int TakeKey() { return TakeKeyJs(); }
void WaitForInput(double timeout_ms, bool keys_in_buffer) {
  WaitForInputJs(timeout_ms, keys_in_buffer ? 1 : 0);
}
void Show(std::span<const uint8_t> characters_on, std::span<const uint8_t> characters_off,
          int cursor_row, int cursor_column, Rgb cursor_colour, const std::string& state) {
  ShowJs(characters_on.data(), characters_off.empty() ? nullptr : characters_off.data(), cursor_row,
         cursor_column, cursor_colour.red, cursor_colour.green, cursor_colour.blue, state.c_str());
}
void OfferDownload(const std::string& name, std::span<const uint8_t> bytes) {
  OfferDownloadJs(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
void ShowFault(const std::string& message) { ShowFaultJs(message.c_str()); }
void ShowRefusedCommand(const std::string& command) { ShowRefusedCommandJs(command.c_str()); }

}  // namespace web_page

namespace {

// The run in progress, for snapshots taken while the viewer is suspended.
const platform::Machine* running_machine = nullptr;
const WebHost* running_host = nullptr;
// The last run's end, once it has ended.
std::optional<Snapshot> last_end;

int Run(std::span<const uint8_t> image, bool monochrome) {
  if (const Result<image::ImageInfo> info = image::CheckImageForViewer(image); !info) {
    web_page::ShowFault(info.error().message);
    return -1;
  }
  WebHost host;
  WebFiles files([](const std::string& name, std::span<const uint8_t> bytes) {
    web_page::OfferDownload(name, bytes);
  });
  platform::MachineOptions options;
  options.video_mode = monochrome ? 7 : 3;
  // There is no shell: every command is refused, and the page tells the reader.
  options.commands = platform::CommandPolicy::kRefuse;
  platform::Machine machine(host, files, options);
  const Result<platform::LoadedProgram> program = platform::LoadProgram(machine, image);
  if (!program) {
    web_page::ShowFault(program.error().message);
    return -1;
  }
  last_end.reset();
  running_machine = &machine;
  running_host = &host;
  int exit_code = -1;
  try {
    exit_code = platform::RunProgram(machine, *program, core::RunViewer);
  } catch (const std::exception& fault) {
    web_page::ShowFault(fault.what());
  }
  Snapshot end;
  end.screen = machine.screen();
  end.ended = true;
  end.exit_code = exit_code;
  end.beeps = host.beeps();
  last_end = end;
  running_machine = nullptr;
  running_host = nullptr;
  host.Show(machine);
  return exit_code;
}

}  // namespace
}  // namespace docshow::hosts

extern "C" {

// Runs the document image at image[0..size) until the program ends and returns its exit code (-1
// after a fault). The page calls it with Asyncify: it returns a Promise.
EMSCRIPTEN_KEEPALIVE int docshow_run(const uint8_t* image, int size, int monochrome) {
  return docshow::hosts::Run(std::span<const uint8_t>(image, static_cast<size_t>(size)),
                             monochrome != 0);
}

// The PC key of a keydown event (see KeyForBrowserEvent) as character | scan << 8, or -1 when
// the key is the browser's: it has no PC key, or the viewer would not take it (ViewerTakesKey).
// `caught_up`: the viewer waits with every key typed so far read, so that its screen tells what
// it waits for; while it has keys to read, every key with a PC key but F11 and F12 is its own.
EMSCRIPTEN_KEEPALIVE int docshow_translate_key(const char* key, const char* code, int modifiers,
                                               int caught_up) {
  using namespace docshow::hosts;
  const auto browser_modifiers = static_cast<uint8_t>(modifiers);
  const std::optional<docshow::platform::Key> pc_key =
      KeyForBrowserEvent(key, code, browser_modifiers);
  if (!pc_key || running_machine == nullptr) {
    return -1;
  }
  const docshow::platform::Machine& machine = *running_machine;
  const std::span<const uint8_t> segment = machine.memory().Segment(machine.program_segment());
  const WaitKind wait =
      caught_up != 0 ? ViewerWaitOf(machine.screen(), segment).kind : WaitKind::kAnyKey;
  const bool taken = ViewerTakesKey(
      key, browser_modifiers, *pc_key, wait,
      segment.subspan(docshow::image::kScanCodeTable, docshow::image::kScanCodeTableSize));
  return taken ? pc_key->character | pc_key->scan << 8 : -1;
}

// The screen as it stands, in the JSON form of docshow play --json.
EMSCRIPTEN_KEEPALIVE const char* docshow_snapshot() {
  using docshow::hosts::Snapshot;
  static std::string json;
  Snapshot snapshot;
  if (docshow::hosts::running_machine != nullptr) {
    snapshot.screen = docshow::hosts::running_machine->screen();
    snapshot.beeps = docshow::hosts::running_host->beeps();
  } else if (docshow::hosts::last_end) {
    snapshot = *docshow::hosts::last_end;
  }
  json = docshow::hosts::FormatSnapshotJson(snapshot);
  return json.c_str();
}

}  // extern "C"
