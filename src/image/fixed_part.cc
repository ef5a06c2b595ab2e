#include "image/fixed_part.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "image/coding.h"
#include "image/format.h"

namespace docshow::image {
namespace {

using namespace std::string_view_literals;

// The fixed texts, terminators included. The viewer's code addresses each of them directly.
constexpr std::string_view kContinueMessageText = "\r\nPress any key to continue.......$"sv;
constexpr std::string_view kVideoModeMessageText = "\aWrong video mode, cannot display text\r\n$"sv;
constexpr std::string_view kWritePromptText =
    "  If you want to write to a file enter the file name.\r\n"
    "  If you want to print the file enter LPT1 or LPT2\r\n\n"
    "  ENTER: $"sv;
// 0x18..0x1B are the PC's arrows up, down, right and left.
constexpr std::string_view kStatusTemplateText =
    "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0000,Col=000 "sv;
// Printed through the BIOS teletype: the CR takes the cursor back to column 0 of row 24, the
// spaces blank the rest of the row, the zero ends the text.
constexpr std::string_view kLineNumberPromptText = "\rEnter line number:"sv;
constexpr std::string_view kFindPromptText = "\rEnter string:"sv;
constexpr uint16_t kPromptTextWidth = 80;

// Writes into the fixed part by in-segment offset.
class FixedPartWriter {
 public:
  explicit FixedPartWriter(FixedPart& part) : part_(part) {}

  void Byte(uint16_t offset, uint8_t value) { part_[offset - kLoadImageStart] = value; }
  void Word(uint16_t offset, uint16_t value) { PutWord(part_, offset - kLoadImageStart, value); }
  void Bytes(uint16_t offset, std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), part_.begin() + (offset - kLoadImageStart));
  }
  void Text(uint16_t offset, std::string_view text) {
    std::copy(text.begin(), text.end(), part_.begin() + (offset - kLoadImageStart));
  }
  void Fill(uint16_t offset, uint16_t count, uint8_t value) {
    std::fill_n(part_.begin() + (offset - kLoadImageStart), count, value);
  }

 private:
  FixedPart& part_;
};

// An InputField as stored: the maximum length, then slots and terminator, all zero (empty).
void WriteEmptyInputField(FixedPartWriter& out, uint16_t offset, uint8_t max_length) {
  out.Byte(offset, max_length);
  out.Fill(offset + 1, max_length + 1, 0);
}

// A row-24 prompt: its text, spaces up to 80 bytes, then the zero that ends it.
void WritePrompt(FixedPartWriter& out, uint16_t offset, std::string_view text) {
  out.Text(offset, text);
  out.Fill(static_cast<uint16_t>(offset + text.size()),
           static_cast<uint16_t>(kPromptTextWidth - text.size()), ' ');
  out.Byte(offset + kPromptTextWidth, 0);
}

void WriteCode(FixedPartWriter& out, const ViewerCode& code) {
  out.Bytes(kEntryStub, code.entry_stub);
  for (size_t i = 0; i < std::size(kCodeRegions); ++i) {
    // What a region's code does not use stays zero.
    out.Fill(kCodeRegions[i].start, kCodeRegions[i].size, 0);
    out.Bytes(kCodeRegions[i].start, code.regions[i]);
  }
  for (uint16_t i = 0; i < kCommandTableEntries; ++i) {
    out.Word(static_cast<uint16_t>(kCommandTable + 2 * i), code.command_table[i]);
  }
}

void WriteData(FixedPartWriter& out) {
  out.Byte(kEndOfFileMark, kDosEndOfFile);
  out.Text(kContinueMessage, kContinueMessageText);
  out.Text(kVideoModeMessage, kVideoModeMessageText);
  // The viewer starts out assuming monochrome; StartUp switches to colour as the mode asks.
  out.Word(kVideoSegment, kMonochromeVideoSegment);
  out.Word(kCrtStatusPort, kMonochromeCrtStatusPort);
  out.Text(kWritePrompt, kWritePromptText);
  WriteEmptyInputField(out, kFileNameField, kFileNameLength);
  out.Byte(kCurrentAttribute, kInitialTextAttribute);
  out.Text(kStatusTemplate, kStatusTemplateText);
  out.Fill(kStatusPadding, kStatusPaddingSize, ' ');
  out.Bytes(kScanCodeTable, kCommandScanCodes);
  WriteEmptyInputField(out, kSearchField, kSearchFieldLength);
  WritePrompt(out, kLineNumberPrompt, kLineNumberPromptText);
  WriteEmptyInputField(out, kLineNumberField, kLineNumberFieldLength);
  WritePrompt(out, kFindPrompt, kFindPromptText);
  // The segment words of the three far pointers are filled in when a command runs.
  out.Word(kExecParameterBlock + 0, 0);  // the child gets a copy of our environment
  out.Word(kExecParameterBlock + 2, kCommandTail);
  out.Word(kExecParameterBlock + 4, 0);
  out.Word(kExecParameterBlock + 6, kPspFirstFcb);
  out.Word(kExecParameterBlock + 8, 0);
  out.Word(kExecParameterBlock + 10, kPspSecondFcb);
  out.Word(kExecParameterBlock + 12, 0);
  // Every other field starts at zero, which the part already holds.
}

}  // namespace

Result<FixedPart> BuildFixedPart(std::span<const uint8_t> banner, const ViewerCode& code) {
  if (banner.size() != kBannerBlockSize) {
    return Error{"the banner block must be " + std::to_string(kBannerBlockSize) + " bytes, not " +
                 std::to_string(banner.size())};
  }
  for (size_t i = 0; i < std::size(kCodeRegions); ++i) {
    if (code.regions[i].size() > kCodeRegions[i].size) {
      return Error{"the viewer code for the region at " + Hex(kCodeRegions[i].start) + " is " +
                   std::to_string(code.regions[i].size()) + " bytes; the region holds " +
                   std::to_string(kCodeRegions[i].size)};
    }
  }
  FixedPart part{};
  FixedPartWriter out(part);
  out.Bytes(kBannerBlock, banner);
  WriteCode(out, code);
  WriteData(out);
  return part;
}

std::span<const FixedField> FixedFields() { return kFixedPartFields; }

const FixedField& FixedFieldAt(uint16_t offset) {
  if (offset < kLoadImageStart || offset >= kTextStart) {
    throw std::out_of_range("FixedFieldAt: " + Hex(offset) + " lies outside the fixed part");
  }
  const auto* field =
      std::upper_bound(std::begin(kFixedPartFields), std::end(kFixedPartFields), offset,
                       [](uint16_t value, const FixedField& f) { return value < f.start; });
  return *(field - 1);
}

}  // namespace docshow::image
