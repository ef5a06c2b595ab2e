// Turns the bytes a terminal sends in raw mode into PC keys (character code and scan code).
//
// Pure: no I/O and no clock. The caller reads the bytes and drives the one timeout a terminal
// needs: a lone ESC is either the Esc key or the start of a sequence still on its way, so while
// Pending() is true the caller waits about kEscTimeoutMs for more bytes and then calls Timeout().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace docshow::hosts {

inline constexpr int kEscTimeoutMs = 25;

class KeyParser {
 public:
  // Takes the next bytes from the terminal and appends the keys they complete to `keys`. A
  // sequence cut between two calls is kept until the rest arrives.
  void Feed(std::string_view bytes, std::vector<platform::Key>& keys);

  // True while bytes wait for the rest of a sequence.
  bool Pending() const { return !pending_.empty(); }

  // No byte came for the timeout: a lone ESC is the Esc key, ESC with '[' or 'O' is Alt with that
  // key, and the start of a longer sequence is dropped.
  void Timeout(std::vector<platform::Key>& keys);

 private:
  // Decodes the key at the start of `bytes`. Returns the number of bytes it takes, or 0 when the
  // bytes end before the key does.
  size_t DecodeOne(std::string_view bytes, std::vector<platform::Key>& keys);
  // ESC and what follows it: a CSI or SS3 sequence, Alt with a key, or the Esc key.
  size_t DecodeEscape(std::string_view bytes, std::vector<platform::Key>& keys);
  // ESC [ or ESC O, parameter bytes and a final byte. A run longer than any key is dropped,
  // and its rest skipped as it comes.
  size_t DecodeSequence(std::string_view bytes, std::vector<platform::Key>& keys);

  std::string pending_;
  // An overlong sequence was dropped before its end: its remaining parameter bytes and final
  // byte are dropped as they come, so that how the bytes were split makes no difference.
  bool skipping_ = false;
};

}  // namespace docshow::hosts
