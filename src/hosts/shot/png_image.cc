#include "hosts/shot/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <string>

namespace docshow::hosts {
namespace {

constexpr int kMostPaletteColours = 16;
constexpr int kPaletteBitDepth = 4;
constexpr int kRgbBitDepth = 8;
// zlib's own default: a screen then takes about a tenth of the time level 9 takes, and hardly
// more bytes, since a screen is mostly runs of one colour.
constexpr int kCompressionLevel = 6;

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

// The picture as palette indexes, two pixels a byte (the left one in the high half), with its
// palette; nullopt when it has more colours than a 4-bit palette holds.
struct IndexedPicture {
  std::vector<png_color> palette;
  std::vector<uint8_t> rows;
  size_t row_bytes = 0;
};

std::optional<IndexedPicture> Indexed(std::span<const uint8_t> rgba, size_t width, size_t height) {
  IndexedPicture picture;
  picture.row_bytes = (width + 1) / 2;
  picture.rows.assign(picture.row_bytes * height, 0);
  // Neighbouring pixels mostly share their colour: the last one found is tried first.
  std::optional<png_color> last;
  uint8_t last_index = 0;
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* pixel = &rgba[(y * width + x) * 4];
      const png_color colour{pixel[0], pixel[1], pixel[2]};
      if (!last || last->red != colour.red || last->green != colour.green ||
          last->blue != colour.blue) {
        const auto found = std::find_if(
            picture.palette.begin(), picture.palette.end(), [&](const png_color& known) {
              return known.red == colour.red && known.green == colour.green &&
                     known.blue == colour.blue;
            });
        if (found == picture.palette.end() && picture.palette.size() == kMostPaletteColours) {
          return std::nullopt;
        }
        last_index = static_cast<uint8_t>(found - picture.palette.begin());
        if (found == picture.palette.end()) {
          picture.palette.push_back(colour);
        }
        last = colour;
      }
      picture.rows[y * picture.row_bytes + x / 2] |=
          static_cast<uint8_t>(x % 2 == 0 ? last_index << 4 : last_index);
    }
  }
  return picture;
}

}  // namespace

Result<std::vector<uint8_t>> EncodePng(std::span<const uint8_t> rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    return Error{"a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                 " pixels needs " + std::to_string(size_t(width) * size_t(height) * 4) + " bytes"};
  }
  const std::optional<IndexedPicture> indexed = Indexed(rgba, size_t(width), size_t(height));
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return Error{"cannot start a PNG picture (out of memory)"};
  }
  // libpng reports its errors by jumping back here; nothing below owns anything but `png`.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Error{"cannot encode the PNG picture"};
  }
  png_set_write_fn(png, &out, AppendToVector, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               indexed ? kPaletteBitDepth : kRgbBitDepth,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, indexed->palette.data(), static_cast<int>(indexed->palette.size()));
  }
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
  if (indexed) {
    for (int y = 0; y < height; ++y) {
      png_write_row(png, indexed->rows.data() + size_t(y) * indexed->row_bytes);
    }
  } else {
    // The pixels come with a fourth byte that the picture does not keep.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) {
      png_write_row(png, rgba.data() + size_t(y) * size_t(width) * 4);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace docshow::hosts
