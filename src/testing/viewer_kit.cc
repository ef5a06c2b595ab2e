/*
 * Turns short texts into document images, plays key scripts on them and reads back the resulting
 * screens. Text passes through MakeImage into PlayImage, which checks the image before running the
 * viewer on it and returns a Played holding snapshots or an error. The row, attribute and status
 * helpers then read a screen cell by cell, keeping no state between calls. A failed image build
 * throws, while a failed check or run is reported in Played.
 */
#include "testing/viewer_kit.h"

#include <stdexcept>

#include "core/viewer.h"
#include "hosts/player/snapshot_format.h"
#include "image/check.h"
#include "image/image_builder.h"
#include "image/layout.h"
#include "image/test_images.h"
#include "image/viewer_code.h"

namespace docshow::testing {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

std::vector<uint8_t> MakeImage(std::string_view text, std::string_view title) {
  std::vector<uint8_t> lines;
  // Every '\n' gains a '\r', even one that already follows a '\r', so callers pass plain '\n' line
  // ends: "a\nb" becomes "a\r\nb", and the step below closes it with "\r\n".
  for (char c : text) {
    if (c == '\n') {
      lines.push_back('\r');
    }
    lines.push_back(static_cast<uint8_t>(c));
  }
  // Empty text stays without any line; testing for it first also keeps back() off an empty view.
  if (!text.empty() && text.back() != '\n') {
    lines.push_back('\r');
    lines.push_back('\n');
  }
  Result<std::vector<uint8_t>> image = image::BuildImage(
      lines, Bytes(title), image::testing::TestBanner(), image::BuiltInViewerCode());
  if (!image.ok()) {
    throw std::runtime_error(image.error().message);
  }
  return std::move(*image);
}

std::string NumberedLines(int count, std::string_view prefix) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text.append(prefix).append(std::to_string(k)).push_back('\n');
  }
  return text;
}

Played PlayImage(const std::vector<uint8_t>& image, std::string_view script,
                 const hosts::PlayOptions& options) {
  Played played;
  // As the player plays a document image: checked first, then run with the viewer as its code.
  if (const Result<image::ImageInfo> info = image::CheckImageForViewer(image); !info) {
    played.error = info.error().message;
    return played;
  }
  Result<std::vector<hosts::Snapshot>> result =
      hosts::PlayProgram(image, script, options, core::RunViewer);
  if (result.ok()) {
    played.snapshots = std::move(*result);
    // ok() looks only at the error text, so an empty result needs one; otherwise last() would call
    // back() on an empty vector.
    if (played.snapshots.empty()) {
      played.error = "no snapshot";
    }
  } else {
    played.error = result.error().message;
  }
  return played;
}

// An exception from MakeImage passes through to the caller and does not appear in Played::error.
Played PlayText(std::string_view text, std::string_view script, const hosts::PlayOptions& options) {
  return PlayImage(MakeImage(text), script, options);
}

std::string Row(const platform::Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < platform::Screen::kColumns; ++column) {
    const uint8_t c = screen.at(row, column).character;
    text.push_back(c == 0 ? ' ' : static_cast<char>(c));
  }
  return text;
}

std::string Attributes(const platform::Screen& screen, int row) {
  return hosts::ScreenRowAttributes(screen, row);
}

uint8_t AttributeAt(const platform::Screen& screen, int row, int column) {
  return screen.at(row, column).attribute;
}

std::string TrimmedRow(const platform::Screen& screen, int row) {
  std::string text = Row(screen, row);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

namespace {
int StatusDigits(const platform::Screen& screen, int first, int count) {
  constexpr int kStatusRow = 24;
  int value = 0;
  for (int column = first; column < first + count; ++column) {
    // Each cell must hold a decimal digit, leading zeros included: '0', '0', '1', '2' gives 12,
    // but a space would add -16.
    value = value * 10 + (screen.at(kStatusRow, column).character - '0');
  }
  return value;
}
}  // namespace

int StatusRow(const platform::Screen& screen) {
  return StatusDigits(screen, image::kStatusRowDigits, 4);
}
int StatusCol(const platform::Screen& screen) {
  return StatusDigits(screen, image::kStatusColDigits, 3);
}

}  // namespace docshow::testing
