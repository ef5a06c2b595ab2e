// Reading the DOS environment block: zero-terminated NAME=value strings, ended by an empty one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace docshow::output {

// The offset in `block` of the value of the first string whose name is exactly `name`, that is
// the byte after its '='; the value runs to the string's zero. nullopt when the block, searched
// whole, has no such string, or its strings run off the end of the segment unterminated.
std::optional<uint16_t> FindEnvironmentValue(std::span<const uint8_t, 0x10000> block,
                                             std::string_view name);

}  // namespace docshow::output
