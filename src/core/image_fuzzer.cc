// Feeds arbitrary files to the image checks and plays every file that view and play would show:
// whatever a file holds, a file that passes the check must be safe to show - no fault, no
// runaway, no read or write outside the emulated PC's memory. The viewer's check accepts another
// build's 8086 code, so the seed images in fuzz/images stay useful when the code changes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "hosts/player/player.h"
#include "image/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  (void)docshow::image::CheckImage(file);
  if (!docshow::image::CheckImageForViewer(file).ok()) {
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
