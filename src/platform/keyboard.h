// The BIOS keyboard buffer of the emulated PC and the keys it holds.
#pragma once

#include <cstdint>

#include "platform/memory.h"

namespace docshow::platform {

// A key as the BIOS keyboard service reports it.
struct Key {
  uint8_t character = 0;
  uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// The BIOS keyboard buffer in the BIOS data area: room for 15 keys.
class Keyboard {
 public:
  explicit Keyboard(Memory& memory);
  static constexpr int kCapacity = 15;
  // Types a key into the buffer; false (and the key is lost, as on a PC) when it is full.
  bool Type(Key key);
  bool Empty() const;
  int Count() const;
  void Clear();

 private:
  friend class Machine;
  bool Peek(Key& key) const;
  bool Take(Key& key);
  Memory& memory_;
};

}  // namespace docshow::platform
