// The fixed part of the load image: everything from the entry stub up to the document text.
//
// It is the same in every document image but for TitleField and the three size words, which the
// document fills in, and the banner block, whose text (tool, rights, owner's notice) is the
// document's but which the viewer never reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "image/layout.h"
#include "image/result.h"
#include "image/viewer_code.h"

namespace docshow::image {

inline constexpr uint16_t kFixedPartSize = kTextStart - kLoadImageStart;

// Indexed by in-segment offset - kLoadImageStart.
using FixedPart = std::array<uint8_t, kFixedPartSize>;

// The fixed part with `banner` (exactly kBannerBlockSize bytes) in the banner block, `code` in
// the entry stub, the code regions and the CommandTable, and every field at its initial value.
// TitleField and the size words are left zero. Fails if the banner has the wrong size or a code
// region of `code` is larger than its place.
Result<FixedPart> BuildFixedPart(std::span<const uint8_t> banner, const ViewerCode& code);

// One entry of the fixed part, for saying where two images differ.
using FixedField = LayoutField;

// The fields in offset order; together they cover the fixed part exactly, without overlap.
std::span<const FixedField> FixedFields();

// The field that holds in-segment `offset`; throws std::out_of_range unless
// kLoadImageStart <= offset < kTextStart.
const FixedField& FixedFieldAt(uint16_t offset);

}  // namespace docshow::image
