#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace docshow::platform {
namespace {

constexpr uint32_t kPage = 4096;

uint8_t* Allocate() {
#if defined(__linux__)
  void* bytes =
      mmap(nullptr, Memory::kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return bytes == MAP_FAILED ? nullptr : static_cast<uint8_t*>(bytes);
#else
  return static_cast<uint8_t*>(std::calloc(Memory::kSize, 1));
#endif
}

// Zeroes whole pages by giving them back: the next touch maps a zeroed page.
bool DropPages(uint8_t* first, uint32_t size) {
#if defined(__linux__)
  return madvise(first, size, MADV_DONTNEED) == 0;
#else
  (void)first;
  (void)size;
  return false;
#endif
}

}  // namespace

Memory::Memory() : bytes_(Allocate()) {
  if (!bytes_) {
    throw std::bad_alloc();
  }
}

void Memory::Free::operator()(uint8_t* bytes) const {
#if defined(__linux__)
  munmap(bytes, kSize);
#else
  std::free(bytes);
#endif
}

void Memory::Clear(uint32_t start, uint32_t size) {
  const uint32_t end = std::min(kSize, start + size);
  if (start >= end) {
    return;
  }
  // The mapping starts on a page boundary, so linear page boundaries are the system's.
  const uint32_t first_page = std::min(end, (start + kPage - 1) / kPage * kPage);
  const uint32_t last_page = std::max(first_page, end / kPage * kPage);
  uint8_t* bytes = bytes_.get();
  std::fill(bytes + start, bytes + first_page, uint8_t{0});
  if (!DropPages(bytes + first_page, last_page - first_page)) {
    std::fill(bytes + first_page, bytes + last_page, uint8_t{0});
  }
  std::fill(bytes + last_page, bytes + end, uint8_t{0});
}

void Memory::Copy(uint32_t start, std::span<const uint8_t> bytes) {
  const size_t count = std::min<size_t>(bytes.size(), start < kSize ? kSize - start : 0);
  std::copy_n(bytes.begin(), count, bytes_.get() + start);
}

// The highest segment, FFFFh, still ends inside kSize, so every segment is a whole 64 KB.
std::span<uint8_t, 0x10000> Memory::Segment(uint16_t segment) {
  return std::span<uint8_t, 0x10000>(bytes_.get() + Linear(segment, 0), 0x10000);
}

std::span<const uint8_t, 0x10000> Memory::Segment(uint16_t segment) const {
  return std::span<const uint8_t, 0x10000>(bytes_.get() + Linear(segment, 0), 0x10000);
}

}  // namespace docshow::platform
