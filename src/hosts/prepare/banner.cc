/*
 * Builds a text block of fixed size around the owner's notice. The notice is split into lines,
 * stripped of empty lines at both ends and checked for length and for the end-of-file character
 * before anything is written. The fixed lines and the notice are then put together, and the size
 * of the whole is worked out before the prompt and the fill go in, so a notice that is too long
 * gives an error that names the excess.
 */
#include "hosts/prepare/banner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "image/coding.h"
#include "image/layout.h"

namespace docshow::prepare {
namespace {

constexpr std::string_view kToolLineTail = " - self-displaying document";
constexpr std::string_view kRightsLine =
    "Viewer (C) the docshow developers; it may be shipped freely.";
constexpr std::string_view kPromptLine =
    "To read the document, enter this file's name at the DOS prompt.";
constexpr std::string_view kDefaultNotice =
    "This document is the property of its author.\r\n"
    "All rights reserved.\r\n"
    "It may be reprinted only with the author's permission.\r\n";

using image::kCr;
using image::kDosEndOfFile;
using image::kLf;

using Line = std::span<const uint8_t>;

// The lines of CR LF text, without their line ends.
std::vector<Line> SplitLines(std::span<const uint8_t> text) {
  // The lines are views into `text`, which must outlive them. A line counts once its CR LF is
  // found: "a\r\n\r\n" gives "a" and an empty line, and empty text gives none.
  std::vector<Line> lines;
  size_t start = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == kCr && text[i + 1] == kLf) {
      lines.push_back(text.subspan(start, i - start));
      start = i + 2;
      // Steps over the LF; the loop's own step then lands on the start of the next line.
      ++i;
    }
  }
  return lines;
}

void AppendLine(std::vector<uint8_t>& out, std::span<const uint8_t> line) {
  out.insert(out.end(), line.begin(), line.end());
  out.push_back(kCr);
  out.push_back(kLf);
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::vector<uint8_t> DefaultNotice() {
  return std::vector<uint8_t>(kDefaultNotice.begin(), kDefaultNotice.end());
}

Result<std::vector<uint8_t>> ComposeBanner(std::span<const uint8_t> notice) {
  std::vector<Line> notice_lines = SplitLines(notice);
  const auto is_empty = [](Line line) { return line.empty(); };
  // Only the empty lines before the first line with text go; those between lines of text stay. If
  // all are empty, the list ends up empty, which is a valid notice.
  notice_lines.erase(notice_lines.begin(),
                     std::find_if_not(notice_lines.begin(), notice_lines.end(), is_empty));
  while (!notice_lines.empty() && notice_lines.back().empty()) {
    notice_lines.pop_back();
  }
  // Counted after the trimming, so empty lines around the notice cost nothing, while those inside
  // it count.
  if (notice_lines.size() > kMaxNoticeLines) {
    return Error{"the notice has " + std::to_string(notice_lines.size()) + " lines; the limit is " +
                 std::to_string(kMaxNoticeLines)};
  }
  for (size_t i = 0; i < notice_lines.size(); ++i) {
    if (std::find(notice_lines[i].begin(), notice_lines[i].end(), kDosEndOfFile) !=
        notice_lines[i].end()) {
      return Error{"notice line " + std::to_string(i + 1) +
                   " holds the end-of-file character 0x1A, where a text lister would stop"};
    }
  }

  std::vector<uint8_t> banner;
  const std::string tool_line = std::string(kVersion) + std::string(kToolLineTail);
  AppendLine(banner, Bytes(tool_line));
  AppendLine(banner, Bytes(kRightsLine));
  for (Line line : notice_lines) {
    AppendLine(banner, line);
  }
  banner.push_back(kLf);
  // The 2 is for the last CR LF. The prompt is not in the banner yet, so its length is added here.
  const size_t needed = banner.size() + kPromptLine.size() + 2;
  if (needed > image::kBannerBlockSize) {
    return Error{"the banner with this notice needs " + std::to_string(needed) +
                 " bytes; its block holds " + std::to_string(image::kBannerBlockSize) +
                 " (shorten the notice by " + std::to_string(needed - image::kBannerBlockSize) +
                 ")"};
  }
  banner.insert(banner.end(), kPromptLine.begin(), kPromptLine.end());
  // The check above keeps this difference from going below zero. At exactly the block size no
  // spaces are added.
  banner.insert(banner.end(), image::kBannerBlockSize - needed, ' ');
  banner.push_back(kCr);
  banner.push_back(kLf);
  return banner;
}

}  // namespace docshow::prepare
