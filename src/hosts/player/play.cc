// Playing a document image: the viewer as the program's code. Kept apart from PlayProgram so
// that programs other than the viewer can be played without linking it.
#include "core/viewer.h"
#include "hosts/player/player.h"
#include "image/check.h"

namespace docshow::hosts {

Result<std::vector<Snapshot>> Play(std::span<const uint8_t> image, std::string_view script,
                                   const PlayOptions& options) {
  if (const Result<image::ImageInfo> info = image::CheckImageForViewer(image); !info) {
    return info.error();
  }
  return PlayProgram(image, script, options, core::RunViewer);
}

Result<std::vector<Snapshot>> Play(std::span<const uint8_t> image, const KeyScript& script,
                                   const PlayOptions& options) {
  if (const Result<image::ImageInfo> info = image::CheckImageForViewer(image); !info) {
    return info.error();
  }
  return PlayProgram(image, script, options, core::RunViewer);
}

}  // namespace docshow::hosts
