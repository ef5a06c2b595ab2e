// Reading and writing the files that the docshow commands are given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/result.h"

namespace docshow::hosts {

// The whole file, or an error naming the file and why it cannot be read.
Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// Replaces `path` with `bytes` all at once: writes a temporary file beside it and renames it into
// place, so that the file is never seen half written and an error leaves it as it was. The new
// file gets the usual permissions (0666 less the umask).
Status WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace docshow::hosts
