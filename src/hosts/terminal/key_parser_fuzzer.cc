// Feeds the key parser arbitrary bytes, whole and cut into pieces at arbitrary points, and checks
// that the pieces give the same keys as the whole: a terminal's reads may split anywhere.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "hosts/terminal/key_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using docshow::hosts::KeyParser;
  using docshow::platform::Key;
  if (size == 0) {
    return 0;
  }
  // The first byte chooses the cuts; the rest is what the terminal sent.
  const uint8_t seed = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  KeyParser whole;
  std::vector<Key> expected;
  whole.Feed(bytes, expected);
  whole.Timeout(expected);

  KeyParser pieces;
  std::vector<Key> keys;
  size_t position = 0;
  size_t step = seed % 7 + 1;
  while (position < bytes.size()) {
    const size_t length = std::min(step, bytes.size() - position);
    pieces.Feed(bytes.substr(position, length), keys);
    position += length;
    step = step * 5 % 11 + 1;
  }
  pieces.Timeout(keys);

  if (keys != expected || pieces.Pending()) {
    std::abort();
  }
  return 0;
}
