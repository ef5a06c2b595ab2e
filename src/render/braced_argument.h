// The braced argument of the embedded commands H, F, X and the search: the bytes after '{' up to
// the first '}' or CR, which is consumed and not part of it. Bytes are raw: a '~' inside starts no
// code.
#pragma once

#include <cstdint>

#include "image/segment.h"

namespace docshow::render {

// Copies the argument that starts at `position` (just after the '{') to `destination`, at most
// `capacity` bytes; the rest of the argument is consumed and dropped. Leaves `position` after the
// closing '}' or CR and returns the number of bytes copied.
uint16_t CopyBracedArgument(image::ProgramSegment& segment, uint16_t& position,
                            uint16_t destination, uint16_t capacity);

// Consumes the argument at `position` (just after the '{') without copying it.
void SkipBracedArgument(image::ProgramSegment& segment, uint16_t& position);

}  // namespace docshow::render
