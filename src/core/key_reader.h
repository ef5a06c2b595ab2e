// ReadCommandKey: waits for a key that carries a command and says which.
#pragma once

#include <cstdint>

#include "image/layout.h"
#include "image/segment.h"
#include "platform/pc.h"
#include "platform/registers.h"

namespace docshow::core {

struct CommandKey {
  image::CommandIndex index = image::CommandIndex::kLabelJump;
  uint8_t digit = 0;  // for the label jump: '1'..'9', '0' for F10
};

// Reads keys until one selects a command through ScanCodeTable or is F1-F10. 'S' and 's' flip
// DirectVideo instead; other keys are ignored.
CommandKey ReadCommandKey(platform::Pc& pc, image::ProgramSegment segment);

// Whether the interrupt call `vector` with `regs`, as a Machine trace sees it, the call before it
// being to `previous_vector`, is ReadCommandKey's read of a key as the main loop reaches it after
// a screen: INT 16h function 00h straight after the status line's INT 10h (which places the
// cursor whatever the output path). The other reads of a key follow a look at the keyboard (INT
// 16h function 01h: the embedded wait, automatic scrolling) or a message through DOS (a command's
// "press any key"); only a prompt's field editor reads after INT 10h too, and a prompt opens only
// on a command key, so the first call this is true of is ReadCommandKey's. Watchers of a run
// (view --watch) know by it that the viewer waits for the reader's command.
bool ReadsCommandKey(uint8_t previous_vector, uint8_t vector, const platform::Registers& regs);

}  // namespace docshow::core
