// Feeds arbitrary files to the image check and plays every file it accepts: whatever a file
// holds, a file that passes the check must be safe to show - no fault, no runaway, no read or
// write outside the emulated PC's memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "hosts/player/player.h"
#include "image/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (!docshow::image::CheckImage(file).ok()) {
    return 0;
  }
  const auto played =
      docshow::hosts::Play(file, "PgDn Down Right F \"a\" Enter F1 N \"2\" Enter End Esc");
  if (!played.ok()) {
    std::fprintf(stderr, "an accepted image failed to play: %s\n", played.error().message.c_str());
    std::abort();
  }
  return 0;
}
