/*
 * Checks a file in layers, each of which makes the next one's reads stay in bounds. CheckHeader
 * settles the file's length, CheckFixedPart compares the constant bytes with a freshly built copy,
 * and CheckDocument reads the title, the size words and then the LineTable. The public checks
 * differ in whether the fixed part is compared and whether its 8086 code counts. The first layer
 * that finds something wrong returns its Error, so the order of the steps decides which message
 * the caller sees.
 */
#include "image/check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "image/coding.h"
#include "image/fixed_part.h"
#include "image/format.h"
#include "image/header.h"
#include "image/layout.h"

namespace docshow::image {
namespace {

// The smallest image: the fixed part and a LineTable of its end entry alone.
constexpr uint32_t kMinFileSize = kTextStart + 2 - kFileToSegment;

// The header fields whose value is the same in every image.
struct ConstantField {
  const char* name;
  uint32_t offset;
  uint16_t value;
};
constexpr ConstantField kConstantFields[] = {
    {"relocation count", kHeaderRelocationCount, 0},
    {"header size in paragraphs", kHeaderParagraphs, kHeaderSize / 16},
    {"maximum extra paragraphs", kHeaderMaxExtraParagraphs, 0xFFFF},
    {"initial SS", kHeaderInitialSs, kHeaderSegmentValue},
    {"initial SP", kHeaderInitialSp, kHeaderStackPointer},
    {"checksum", kHeaderChecksum, 0},
    {"initial IP", kHeaderInitialIp, kHeaderEntryPoint},
    {"initial CS", kHeaderInitialCs, kHeaderSegmentValue},
    {"relocation table offset", kHeaderRelocationTable, kHeaderSize},
    {"overlay number", kHeaderOverlayNumber, 0},
};

// Reads the load image by in-segment offset.
class SegmentReader {
 public:
  explicit SegmentReader(std::span<const uint8_t> file) : file_(file) {}
  // The reader tests no bounds itself: the caller must know that the offset lies in the file, as
  // CheckHeader ensures for the fixed part and CheckSizes for the LineTable.
  uint8_t Byte(uint32_t offset) const { return file_[offset - kFileToSegment]; }
  uint16_t Word(uint32_t offset) const { return GetWord(file_, offset - kFileToSegment); }

 private:
  std::span<const uint8_t> file_;
};

std::string Bytes(uint64_t count) { return Grouped(count) + (count == 1 ? " byte" : " bytes"); }

Status CheckHeader(std::span<const uint8_t> file) {
  // Comes before the length test, so that a short text file is called not a DOS program rather
  // than truncated.
  if (!HasProgramSignature(file)) {
    return Error{"not a DOS program: the file does not start with the signature \"MZ\""};
  }
  if (file.size() < kHeaderSize) {
    return Error{"truncated: the file has " + Bytes(file.size()) + ", fewer than the " +
                 std::to_string(kHeaderSize) + " of an MZ header"};
  }
  for (const ConstantField& field : kConstantFields) {
    const uint16_t value = GetWord(file, field.offset);
    if (value != field.value) {
      return Error{"MZ header: the " + std::string(field.name) + " (at " + Hex(field.offset, 2) +
                   ") is " + Hex(value) + ", should be " + Hex(field.value)};
    }
  }
  for (uint32_t offset = kHeaderFormattedEnd; offset < kHeaderSize; ++offset) {
    if (file[offset] != 0) {
      return Error{"MZ header: the reserved byte at " + Hex(offset, 2) + " is " +
                   Hex(file[offset], 2) + ", should be zero"};
    }
  }

  const uint16_t pages = GetWord(file, kHeaderPageCount);
  const uint16_t last_page_bytes = GetWord(file, kHeaderLastPageBytes);
  // At least one page and fewer than 512 bytes in the last keep the subtraction below from
  // wrapping past zero.
  if (pages == 0 || last_page_bytes >= 512) {
    return Error{"MZ header: the page fields are invalid (" + std::to_string(pages) + " pages, " +
                 std::to_string(last_page_bytes) + " bytes in the last)"};
  }
  // A last-page count of 0 means that page is full. Otherwise its unused bytes come off: 12 pages
  // with 193 bytes in the last give 6,144 - 319 = 5,825.
  const uint64_t header_file_size =
      uint64_t{pages} * 512 - (last_page_bytes == 0 ? 0 : 512 - last_page_bytes);
  if (file.size() < header_file_size) {
    return Error{"truncated: the file has " + Bytes(file.size()) + ", its MZ header says " +
                 Grouped(header_file_size)};
  }
  if (file.size() > header_file_size) {
    return Error{"the file has " + Bytes(file.size()) + ", but its MZ header says " +
                 Grouped(header_file_size)};
  }
  // From here on the whole fixed part and one LineTable entry are known to be in the file, which
  // the later subspan calls depend on.
  if (file.size() < kMinFileSize) {
    return Error{"truncated: " + Bytes(file.size()) + " cannot hold the fixed part and a " +
                 "LineTable (at least " + Grouped(kMinFileSize) + ")"};
  }
  // A byte sits kFileToSegment (0xC0) higher in the segment than in the file, so the longest file
  // is 65,536 - 192 = 65,344 bytes. Passing this test also makes the narrowing to uint32_t below
  // lossless.
  if (file.size() > 0x10000 - kFileToSegment) {
    return Error{"the file has " + Bytes(file.size()) + ", more than its 64 KB segment holds"};
  }
  const uint16_t min_extra = GetWord(file, kHeaderMinExtraParagraphs);
  const uint16_t expected_min_extra =
      ComputeHeaderSizes(static_cast<uint32_t>(file.size())).min_extra_paragraphs;
  if (min_extra != expected_min_extra) {
    return Error{"MZ header: the minimum extra paragraphs (at " +
                 Hex(kHeaderMinExtraParagraphs, 2) + ") are " + Hex(min_extra) + ", should be " +
                 Hex(expected_min_extra) + " for a file of " + Bytes(file.size())};
  }
  return Ok{};
}

// The entry stub, the code regions and the CommandTable: the image's own 8086 code.
bool IsViewerCode(const FixedField& field) {
  if (field.start == kEntryStub || field.start == kCommandTable) {
    return true;
  }
  for (const CodeRegion& region : kCodeRegions) {
    if (field.start == region.start) {
      return true;
    }
  }
  return false;
}

enum class CodeComparison { kCompare, kSkip };

// This build's fixed part, with the banner block of `file`, which differs from image to image.
Result<FixedPart> ExpectedFixedPart(std::span<const uint8_t> file) {
  // The banner comes from the file itself, so that a document's own banner does not count as a
  // difference. The subspan needs a file that passed CheckHeader's minimum size.
  const auto banner = file.subspan(kBannerBlock - kFileToSegment, kBannerBlockSize);
  Result<FixedPart> expected = BuildFixedPart(banner, BuiltInViewerCode());
  if (!expected) {
    return Error{"cannot build this docshow's fixed part: " + expected.error().message};
  }
  return expected;
}

// The in-segment offset of the first byte of `field` in which `file` differs from `expected`.
std::optional<uint32_t> FirstDifference(std::span<const uint8_t> file, const FixedPart& expected,
                                        const FixedField& field) {
  // The two buffers start at different in-segment offsets, expected at kLoadImageStart and the
  // file at kFileToSegment, so the same field needs a different subtraction in each.
  const auto want =
      std::span<const uint8_t>(expected).subspan(field.start - kLoadImageStart, field.size);
  const auto have = file.subspan(field.start - kFileToSegment, field.size);
  const auto differs = std::mismatch(have.begin(), have.end(), want.begin()).first;
  if (differs == have.end()) {
    return std::nullopt;
  }
  // StatusTemplate starts at 0x100E, so a change five bytes in returns 0x1013, which is byte
  // 0x0F53 of the file.
  return static_cast<uint32_t>(field.start + (differs - have.begin()));
}

// Invariant: everything up to the text but TitleField and the size words is this build's.
Status CheckFixedPart(std::span<const uint8_t> file, CodeComparison code) {
  const SegmentReader image(file);
  Result<FixedPart> expected = ExpectedFixedPart(file);
  if (!expected) {
    return expected.error();
  }
  // The fields cover the part in order, so comparing field by field compares every byte.
  for (const FixedField& field : FixedFields()) {
    // The per-document fields are left to CheckTitle and CheckSizes, which run later from
    // CheckDocument.
    if (field.per_document || (code == CodeComparison::kSkip && IsViewerCode(field))) {
      continue;
    }
    if (const std::optional<uint32_t> offset = FirstDifference(file, *expected, field)) {
      return Error{"the fixed part differs from this docshow's in " + std::string(field.name) +
                   " (" + Hex(field.start) + "-" + Hex(field.start + field.size - 1u) +
                   " in memory): byte " + Hex(*offset - kFileToSegment) + " of the file is " +
                   Hex(image.Byte(*offset), 2) + ", should be " +
                   Hex((*expected)[*offset - kLoadImageStart], 2)};
    }
  }
  return Ok{};
}

// TitleField holds its title centred, either way of rounding an odd fill, and a zero spare byte.
Result<std::string> CheckTitle(std::span<const uint8_t> file) {
  const auto field = file.subspan(kTitleField - kFileToSegment, kTitleFieldSize);
  if (field[kTitleWidth] != 0) {
    return Error{"TitleField: its spare last byte is " + Hex(field[kTitleWidth], 2) +
                 ", should be zero"};
  }
  const auto shown = field.first(kTitleWidth);
  const auto first = std::find_if(shown.begin(), shown.end(), [](uint8_t b) { return b != 0; });
  const auto last = std::find_if(shown.rbegin(), shown.rend(), [](uint8_t b) { return b != 0; });
  std::string title;
  if (first != shown.end()) {
    const auto before = static_cast<size_t>(first - shown.begin());
    const auto after = static_cast<size_t>(last - shown.rbegin());
    // Three characters in 80 columns leave 77 zero bytes, so 38 before and 39 after passes, as
    // does 39 and 38. Adding 1 to either side avoids subtracting unsigned counts, which could
    // wrap.
    if (before != after && before + 1 != after && before != after + 1) {
      return Error{"TitleField: the title is not centred (" + std::to_string(before) +
                   " zero bytes before it, " + std::to_string(after) + " after)"};
    }
    // last.base() is one past the last non-zero byte, so the loop includes that byte and turns
    // zeros within the title into spaces.
    for (auto it = first; it != last.base(); ++it) {
      title.push_back(static_cast<char>(*it == 0 ? ' ' : *it));
    }
  }
  const size_t shown_start = title.find_first_not_of(' ');
  // Reached for a field of zeros and for one that shows only spaces; both give an empty title, not
  // an error.
  if (shown_start == std::string::npos) {
    return std::string();
  }
  return title.substr(shown_start, title.find_last_not_of(' ') + 1 - shown_start);
}

Result<ImageInfo> CheckSizes(std::span<const uint8_t> file) {
  const SegmentReader image(file);
  ImageInfo info;
  info.file_size = static_cast<uint32_t>(file.size());
  info.text_length = image.Word(kTextLength);
  info.line_table_count = image.Word(kLineTableCount);
  info.line_table_offset = image.Word(kLineTableOffset);
  // Kept in 32 bits: a sum past 0xFFFF then cannot equal the 16-bit offset word, where a wrapped
  // sum could.
  const uint32_t table_after_text = uint32_t{kTextStart} + info.text_length;
  if (info.line_table_offset != table_after_text) {
    return Error{"LineTableOffset is " + Hex(info.line_table_offset) + ", but a TextLength of " +
                 Grouped(info.text_length) + " puts the LineTable at " + Hex(table_after_text)};
  }
  // Must come before anything that subtracts 1 from the count, as CheckLines and line_count() do.
  if (info.line_table_count == 0) {
    return Error{"LineTableCount is 0; a LineTable has at least its end entry"};
  }
  const uint32_t image_end = table_after_text + 2u * info.line_table_count;
  if (image_end > 0x10000) {
    return Error{"the text and its LineTable take " +
                 Bytes(info.text_length + 2u * info.line_table_count) + "; the limit is " +
                 Grouped(kMaxTextAndTable)};
  }
  // The file's end as an in-segment offset. Requiring it to equal image_end is what puts every
  // LineTable entry inside the file for CheckLines.
  const uint32_t file_end = info.file_size + kFileToSegment;
  if (file_end < image_end) {
    return Error{"truncated: the file ends at " + Hex(file_end) + ", before ImageEnd " +
                 Hex(image_end)};
  }
  if (file_end > image_end) {
    return Error{"the file goes on " + Bytes(file_end - image_end) + " past ImageEnd " +
                 Hex(image_end)};
  }
  return info;
}

// Entry k + 1 lies just past the CR LF that ends line k, and nothing else in the line is a CR
// or LF. Lines are counted from 1 in messages, as the check command counts them.
// Where the first CR or LF of `bytes` is, or its size if there is none (memchr scans a
// document's text many times faster than a loop over its bytes).
size_t FirstLineBreak(std::span<const uint8_t> bytes) {
  size_t first = bytes.size();
  // The LF search covers only the bytes ahead of a CR already found, so a hit is nearer the start:
  // with a CR at 3 and an LF at 1 the result is 1.
  for (const uint8_t mark : {kCr, kLf}) {
    if (const void* found = std::memchr(bytes.data(), mark, first)) {
      first = static_cast<size_t>(static_cast<const uint8_t*>(found) - bytes.data());
    }
  }
  return first;
}

Status CheckLines(std::span<const uint8_t> file, const ImageInfo& info) {
  const SegmentReader image(file);
  const uint32_t text_end = uint32_t{kTextStart} + info.text_length;
  const auto entry = [&](uint32_t k) { return image.Word(info.line_table_offset + 2 * k); };
  if (entry(0) != kTextStart) {
    return Error{"LineTable entry 0 is " + Hex(entry(0)) + ", should be " + Hex(kTextStart)};
  }
  // A table of n entries describes n - 1 lines, so the single entry of an empty document skips the
  // loop.
  for (uint32_t k = 0; k + 1 < info.line_table_count; ++k) {
    const uint32_t start = entry(k);
    const uint32_t end = entry(k + 1);
    const auto line = [k] { return "line " + std::to_string(k + 1); };
    // The order of these tests matters. This one keeps end - start from wrapping, and the next
    // keeps the byte reads inside the text.
    if (end <= start) {
      return Error{"LineTable entry " + std::to_string(k + 1) + " (" + Hex(end) +
                   ") does not rise above entry " + std::to_string(k) + " (" + Hex(start) + ")"};
    }
    if (end > text_end) {
      return Error{"LineTable entry " + std::to_string(k + 1) + " (" + Hex(end) +
                   ") lies past the end of the text (" + Hex(text_end) + ")"};
    }
    // The length test comes first, because for a one-byte line end - 2 would reach back before its
    // start.
    if (end - start < 2 || image.Byte(end - 2) != kCr || image.Byte(end - 1) != kLf) {
      return Error{line() + " (" + Hex(start) + "-" + Hex(end - 1) + ") does not end with CR LF"};
    }
    // The range stops short of the closing CR LF, so a line of just those two bytes searches
    // nothing and passes.
    const size_t inside = FirstLineBreak(file.subspan(start - kFileToSegment, end - 2 - start));
    if (start + inside < end - 2) {
      const uint32_t offset = start + static_cast<uint32_t>(inside);
      return Error{line() + " holds " + (image.Byte(offset) == kCr ? "a CR" : "an LF") + " at " +
                   Hex(offset) + ", before its end"};
    }
  }
  // Catches text left over after the last listed line: if three lines have only 3 entries, the
  // last entry might be 0x1772 where the text ends at 0x1779.
  const uint32_t end_entry = entry(info.line_table_count - 1u);
  if (end_entry != text_end) {
    return Error{"the LineTable's end entry is " + Hex(end_entry) + ", should be " + Hex(text_end) +
                 ", the end of the text"};
  }
  return Ok{};
}

// Everything after the header but the fixed part.
Result<ImageInfo> CheckDocument(std::span<const uint8_t> file) {
  Result<std::string> title = CheckTitle(file);
  if (!title) {
    return title.error();
  }
  Result<ImageInfo> info = CheckSizes(file);
  if (!info) {
    return info.error();
  }
  if (Status lines = CheckLines(file, *info); !lines) {
    return lines.error();
  }
  info->title = std::move(*title);
  return info;
}

}  // namespace

// The header checks alone guarantee the length that CheckDocument needs, so the fixed part can go
// uncompared here.
Result<ImageInfo> CheckImageLayout(std::span<const uint8_t> file) {
  if (Status header = CheckHeader(file); !header) {
    return header.error();
  }
  return CheckDocument(file);
}

namespace {

Result<ImageInfo> CheckWholeImage(std::span<const uint8_t> file, CodeComparison code) {
  if (Status header = CheckHeader(file); !header) {
    return header.error();
  }
  if (Status fixed_part = CheckFixedPart(file, code); !fixed_part) {
    return fixed_part.error();
  }
  return CheckDocument(file);
}

}  // namespace

bool HasProgramSignature(std::span<const uint8_t> file) {
  // The length test comes first, so an empty or one-byte file gives false without being indexed.
  return file.size() >= 2 && file[kHeaderSignature] == 'M' && file[kHeaderSignature + 1] == 'Z';
}

Result<ImageInfo> CheckImage(std::span<const uint8_t> file) {
  return CheckWholeImage(file, CodeComparison::kCompare);
}

Result<ImageInfo> CheckImageForViewer(std::span<const uint8_t> file) {
  return CheckWholeImage(file, CodeComparison::kSkip);
}

std::optional<uint32_t> ForeignViewerCodeOffset(std::span<const uint8_t> file) {
  const Result<FixedPart> expected = ExpectedFixedPart(file);
  // A fixed part that cannot be built gives the same empty result as code that matches.
  if (!expected) {
    return std::nullopt;
  }
  for (const FixedField& field : FixedFields()) {
    // Data fields are passed over: a changed WritePrompt yields nothing here, and it is
    // CheckImageForViewer that refuses such an image.
    if (!IsViewerCode(field)) {
      continue;
    }
    if (const std::optional<uint32_t> offset = FirstDifference(file, *expected, field)) {
      return offset;
    }
  }
  return std::nullopt;
}

}  // namespace docshow::image
