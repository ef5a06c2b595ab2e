// The headless player: runs a document image on the emulated PC with keys from a script and a
// virtual clock, and takes snapshots of the screen. The same image and script give the same
// snapshots on any machine.
//
// When keys are typed: keys typed ahead ([ ... ]) go into the keyboard buffer as soon as the item
// before them is taken, those at the start of the script before the program starts. Every other
// item is taken once the program waits for input: when it reads the keyboard (INT 16h function
// 00h) and finds the buffer empty, or when it polls it (function 01h) and finds it empty a second
// time without a key read in between. At such a moment dumps are taken and waits started until a
// key has been typed (with the keys typed ahead behind it).
//
// The clock: the first reading of the tick count (INT 1Ah function 00h) gives 0, and each reading
// moves the clock on by one tick, so the readings give 0, 1, 2... Nothing else moves it, except
// that while a wait:N runs and the program waits for input without reading the clock (function
// 00h on an empty buffer, or a second poll with no reading since the last one), the clock jumps
// to the tick at which the wait ends. A wait:N taken when the next reading would give t ends at
// tick t + N: the next item is taken at the first wait for input once the clock has got there.
//
// The run ends when the script is used up and the program waits for input again (the final
// snapshot is "waiting"), or when the program ends ("ended"); items left then are not taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/player/play_program.h"
#include "hosts/player/snapshot_format.h"
#include "image/result.h"
#include "platform/machine.h"

namespace docshow::hosts {

// Runs `image` with `script` (the key-script language of docshow play) until the script is used
// up and the viewer wants another key, or the program ends. Returns the snapshots: one per dump
// item, then the final one. A script that does not parse, a file that is not a document image, or
// a viewer that runs away is an error.
Result<std::vector<Snapshot>> Play(std::span<const uint8_t> image, std::string_view script,
                                   const PlayOptions& options = {});
// The same with the script already parsed.
Result<std::vector<Snapshot>> Play(std::span<const uint8_t> image, const KeyScript& script,
                                   const PlayOptions& options = {});

}  // namespace docshow::hosts
