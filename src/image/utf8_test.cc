/*
 * Runs DecodeUtf8 over a table of byte strings, checking the status and length of each and the
 * code point of those that decode.
 */
#include "image/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace docshow::image {
namespace {

using Status = Utf8Decoding::Status;

TEST(DecodeUtf8, TakesWellFormedSequencesOnly) {
  // The first row has a spare z and still expects length 2, so bytes after a sequence are left
  // alone. For failures the length shows where checking stopped: E0 83 A9 fails at its second byte
  // and gives 1, E2 94 7A at its third and gives 2. As z is no hex digit, it ends the escape
  // before it.
  const struct {
    const char* name;
    std::string_view bytes;
    Status status;
    char32_t code_point;
    size_t length;
  } cases[] = {
      {"two bytes", "\xC3\xA9z", Status::kDecoded, 0xE9, 2},
      {"three bytes", "\xE2\x94\x80", Status::kDecoded, 0x2500, 3},
      {"four bytes", "\xF0\x9F\x98\x80", Status::kDecoded, 0x1F600, 4},
      {"overlong two bytes", "\xC0\xAF", Status::kInvalid, 0, 1},
      {"overlong three bytes for e acute", "\xE0\x83\xA9", Status::kInvalid, 0, 1},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", Status::kInvalid, 0, 1},
      {"surrogate", "\xED\xA0\x80", Status::kInvalid, 0, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Status::kInvalid, 0, 1},
      {"lone continuation byte", "\x80", Status::kInvalid, 0, 1},
      {"bad third byte", "\xE2\x94z", Status::kInvalid, 0, 2},
      {"cut short", "\xE2\x94", Status::kIncomplete, 0, 2},
      {"lead byte alone", "\xC3", Status::kIncomplete, 0, 1},
  };
  for (const auto& c : cases) {
    const Utf8Decoding decoding =
        DecodeUtf8(std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
    EXPECT_EQ(decoding.status, c.status) << c.name;
    EXPECT_EQ(decoding.length, c.length) << c.name;
    if (c.status == Status::kDecoded) {
      EXPECT_EQ(decoding.code_point, c.code_point) << c.name;
    }
  }
}

}  // namespace
}  // namespace docshow::image
