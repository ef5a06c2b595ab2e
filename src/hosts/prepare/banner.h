// The banner block: what a user sees who lists the program file with a text lister.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"

namespace docshow::prepare {

// docshow and its version, as --version and the banner of every image name them; DOCSHOW_VERSION
// comes from the project version in the build.
inline constexpr const char* kVersion = "docshow " DOCSHOW_VERSION;

inline constexpr size_t kMaxNoticeLines = 5;

// The owner's notice of an image made without one, as document text (CR LF lines).
std::vector<uint8_t> DefaultNotice();

// The banner block: a line naming docshow and its version, docshow's rights line, the owner's
// notice, an empty line (a lone LF) and a line saying to enter the file's name at the DOS prompt,
// each other line ended by CR LF. `notice` is document text as ConvertSourceText makes it; empty
// lines at its start and end are dropped. Spaces in front of the last CR LF fill the block to
// exactly kBannerBlockSize bytes, so a lister shows nothing of the fill. Fails if the notice has
// more than kMaxNoticeLines lines or holds 0x1A (where a lister stops), or if the block would
// need more than kBannerBlockSize bytes, saying how many.
Result<std::vector<uint8_t>> ComposeBanner(std::span<const uint8_t> notice);

}  // namespace docshow::prepare
