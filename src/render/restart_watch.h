// The watch over chains of restarts: takeovers by embedded commands, and the label and go-to-top
// requests the main loop serves, one after another without the viewer looking at the keyboard.
//
// What a chain does next depends only on its state at a restart: what restarts, the view, and
// the requests and modes (nothing of an abandoned drawing remains). So a chain that comes back
// to a state it was in goes round for ever, and one that never does ends by itself. The watch
// tells the two apart with Brent's cycle detection: it saves the state at the restarts 1, 2, 4,
// 8, ... of the chain and compares every restart with the state last saved, so a cycle is found
// within about twice its length plus the steps that led into it. From then on, until the next
// look at the keyboard, no restart is allowed: every drawing then completes and the viewer reads
// the next key. A chain that has not repeated after 65,535 restarts is cut the same way; no
// document a person writes comes near that. The image's own 8086 code keeps the same watch at the
// same offsets.
//
// A chain is what runs between two looks at the keyboard, and every look starts a new one: the
// main loop's wait for a command key, the wait of "~/W" and the looks of automatic scrolling
// between its steps. The key that answers a run command's message is the one key that does not:
// it lets the command's own chain go on, so that an "~/X" which the top page shows again runs
// once, not once for every key.
#pragma once

#include <cstdint>

#include "image/layout.h"
#include "image/segment.h"

namespace docshow::render {

// What restarts, besides an embedded command (named by the text position of its letter): the
// go-to-top request, named by its request code; a label is named by its digit.
inline constexpr uint16_t kRestartGoToTop = image::kGoToTopRequest;

// Takes note of one more restart of the chain, caused by `what`; false once the chain has been
// found to go round (then nothing restarts until the viewer next looks at the keyboard).
bool AllowRestart(image::ProgramSegment& segment, uint16_t what);

// Whether the watch has found the chain under way to go round, and now refuses its restarts.
bool RestartChainCut(const image::ProgramSegment& segment);

// Cuts the chain under way as the watch does one it has found to go round: for docshow lint,
// which stops a chain that has come to where an earlier chain went on from.
void CutRestartChain(image::ProgramSegment& segment);

}  // namespace docshow::render
