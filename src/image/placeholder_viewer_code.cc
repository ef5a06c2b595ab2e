// Stand-in code for images made before the viewer's own 8086 code is built in. It does what the
// entry stub must and is harmless on real DOS: StartUp prints a note and returns, and the stub
// ends the program with exit code 0. The build swaps this file for the real code.
#include <string_view>

#include "image/layout.h"
#include "image/viewer_code.h"

namespace docshow::image {
namespace {

constexpr uint16_t kStartUp = kCodeRegions[0].start;
constexpr uint16_t kStartUpSize = 8;  // the routine below, up to its message
constexpr std::string_view kNotBuiltInMessage =
    "docshow: the viewer code is not built into this image yet.\r\n$";

constexpr uint8_t Low(uint16_t word) { return static_cast<uint8_t>(word); }
constexpr uint8_t High(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

ViewerCode MakePlaceholder() {
  ViewerCode code;
  // The call's displacement counts from the byte after the call, 6 bytes into the stub.
  constexpr uint16_t kCallDisplacement = kStartUp - (kEntryStub + 6);
  code.entry_stub = {
      0xBC,
      Low(kStackTop),
      High(kStackTop),  // mov sp, StackArea top
      0xE8,
      Low(kCallDisplacement),
      High(kCallDisplacement),  // call StartUp
      0xB8,
      0x00,
      0x4C,  // mov ax, 4C00h
      0xCD,
      0x21,  // int 21h: end, exit code 0
      0xCD,
      0x20,  // int 20h: old-style end
      0x90,  // nop
  };
  // DS is the PSP segment at entry, so the message's in-segment offset is its address.
  constexpr uint16_t kMessage = kStartUp + kStartUpSize;
  std::vector<uint8_t>& start_up = code.regions[0];
  start_up = {
      0xBA, Low(kMessage), High(kMessage),  // mov dx, message
      0xB4, 0x09,                           // mov ah, 09h
      0xCD, 0x21,                           // int 21h: print the '$' string
      0xC3,                                 // ret
  };
  start_up.insert(start_up.end(), kNotBuiltInMessage.begin(), kNotBuiltInMessage.end());
  // No key is ever read, but every handler offset still points at harmless code.
  code.command_table.fill(kStartUp);
  return code;
}

}  // namespace

const ViewerCode& BuiltInViewerCode() {
  static const ViewerCode code = MakePlaceholder();
  return code;
}

}  // namespace docshow::image
