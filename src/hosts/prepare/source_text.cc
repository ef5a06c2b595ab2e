#include "hosts/prepare/source_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "hosts/import/encoding_guess.h"
#include "hosts/import/text_encoding.h"
#include "image/coding.h"
#include "image/cp437.h"
#include "image/utf8.h"

namespace docshow::prepare {
namespace {

using image::kCr;
using image::kLf;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kDosEndOfFile = 0x1A;
constexpr uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

struct Decoded {
  char32_t code_point;
  size_t length;
};

// The well-formed UTF-8 sequence at bytes[0], if there is one.
std::optional<Decoded> DecodeUtf8(std::span<const uint8_t> bytes) {
  const image::Utf8Decoding decoding = image::DecodeUtf8(bytes);
  if (decoding.status != image::Utf8Decoding::Status::kDecoded) {
    return std::nullopt;
  }
  return Decoded{decoding.code_point, decoding.length};
}

// Whether every byte of `bytes` from 0x80 up belongs to a well-formed UTF-8 sequence.
bool IsUtf8Throughout(std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const std::optional<Decoded> decoded = DecodeUtf8(bytes.subspan(i));
    if (!decoded) {
      return false;
    }
    i += decoded->length;
  }
  return true;
}

// Where ConvertLine notes the source column of each byte it makes, and what it has to say about
// the characters it could not map or mapped in a way worth knowing.
struct LineRecord {
  std::vector<uint32_t> columns;
  std::vector<std::pair<size_t, std::string>> unmappable;  // column and message
  std::vector<std::pair<size_t, std::string>> notes;
};

std::string Quoted(std::span<const uint8_t> sequence) {
  return "'" + std::string(sequence.begin(), sequence.end()) + "'";
}

std::string AsPcText(const std::string& pc) {
  return image::Cp437ToUtf8({reinterpret_cast<const uint8_t*>(pc.data()), pc.size()});
}

std::string Unmappable(char32_t code_point, std::span<const uint8_t> sequence) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return std::string(name) + " " + Quoted(sequence) +
         " has no character in the PC character set (code page 437)";
}

// Why a character without a PC glyph stops make, and what --translit would make of it.
std::string WithoutGlyph(char32_t code_point, std::span<const uint8_t> sequence, bool translit) {
  std::string message = Unmappable(code_point, sequence);
  if (translit) {
    return message + ", nor has --translit a stand-in for it";
  }
  if (const std::optional<std::string> near = import::TransliterateToPc(code_point)) {
    return message + "; --translit writes it as '" + AsPcText(*near) + "'";
  }
  return message;
}

// What becomes of a PC symbol written in Unicode whose byte is a control character: most are
// that byte; the two that end a line cannot stand in one.
struct ControlGlyph {
  uint8_t byte;
  std::string refusal;  // empty: the byte is taken
};

std::optional<ControlGlyph> ControlGlyphOf(char32_t code_point, std::span<const uint8_t> sequence) {
  const std::optional<uint8_t> byte = image::Cp437ControlByteOfGlyph(code_point);
  if (!byte) {
    return std::nullopt;
  }
  if (*byte == kCr || *byte == kLf) {
    return ControlGlyph{*byte, Quoted(sequence) + " is the PC's " +
                                   (*byte == kCr ? "carriage return" : "line feed") +
                                   ", which ends a line"};
  }
  return ControlGlyph{*byte, ""};
}

// Converts one line's characters (no line ends in `line`), expanding tabs unless told not to.
// In a text that is UTF-8 throughout, a character without a PC glyph is an error, returned
// without its line number. In one that is not, such a sequence is most likely PC characters that
// happen to look like UTF-8 ("═╗" is CD BB, which decodes to U+037B), and its bytes are kept; so
// are the PC's symbols for control bytes, which in PC text are three bytes of box and Greek.
// With a `record`, such an error is noted there instead, with '?' in place of the character.
// A tilde that --translit brings is doubled where tildes start codes (`tilde_codes`): in a
// document's text, not in its title.
Result<std::vector<uint8_t>> ConvertLine(std::span<const uint8_t> line,
                                         const SourceTextOptions& options, bool utf8_throughout,
                                         LineRecord* record = nullptr, bool tilde_codes = true) {
  const auto tab_width = static_cast<size_t>(std::max(options.tab_width, 1));
  std::vector<uint8_t> out;
  size_t column = 1;  // of the source line, for messages
  const auto put = [&](uint8_t byte) {
    out.push_back(byte);
    if (record != nullptr) {
      record->columns.push_back(static_cast<uint32_t>(column));
    }
  };
  for (size_t i = 0; i < line.size(); ++column) {
    const uint8_t byte = line[i];
    if (byte == kTab && !options.keep_tabs) {
      do {
        put(' ');
      } while (out.size() % tab_width != 0);
      ++i;
      continue;
    }
    const std::optional<Decoded> decoded = byte < 0x80 ? std::nullopt : DecodeUtf8(line.subspan(i));
    if (!decoded) {
      put(byte);  // ASCII, or a byte that is already a PC character
      ++i;
      continue;
    }
    const std::span<const uint8_t> sequence = line.subspan(i, decoded->length);
    std::optional<uint8_t> pc = image::UnicodeToCp437(decoded->code_point);
    std::string refusal;
    if (const std::optional<ControlGlyph> control = ControlGlyphOf(decoded->code_point, sequence);
        control && utf8_throughout) {
      pc = control->byte;
      refusal = control->refusal;
      if (control->byte == kTab && record != nullptr) {
        record->notes.emplace_back(
            column, Quoted(sequence) +
                        " is kept as the PC's tab byte (09h), which docshow extract writes back "
                        "as a tab");
      }
    }
    if (!pc && !utf8_throughout) {
      for (uint8_t kept : sequence) {
        put(kept);
      }
      i += decoded->length;
      continue;
    }
    if (!pc && options.translit) {
      if (const std::optional<std::string> near = import::TransliterateToPc(decoded->code_point)) {
        for (const char stand_in : *near) {
          put(static_cast<uint8_t>(stand_in));
          if (stand_in == '~' && tilde_codes) {
            put('~');  // a tilde the stand-in brings is a character, not a code
          }
        }
        if (record != nullptr) {
          record->notes.emplace_back(
              column, Quoted(sequence) + " is written as '" + AsPcText(*near) + "' (--translit)");
        }
        i += decoded->length;
        continue;
      }
    }
    if (!pc || !refusal.empty()) {
      const std::string message =
          refusal.empty() ? WithoutGlyph(decoded->code_point, sequence, options.translit) : refusal;
      if (record == nullptr) {
        return Error{"column " + std::to_string(column) + ": " + message};
      }
      record->unmappable.emplace_back(column, message);
      pc = '?';
    }
    put(*pc);
    i += decoded->length;
  }
  if (record != nullptr) {
    record->columns.push_back(static_cast<uint32_t>(column));  // the end of the line
  }
  return out;
}

// The warning for a text whose bytes read like Latin-1 or Windows-1252 taken as PC characters.
std::optional<SourceRemark> WrongReadingWarning(std::span<const uint8_t> source) {
  const std::optional<import::WrongReading> wrong = import::FindLatinReadAsPc(source);
  if (!wrong) {
    return std::nullopt;
  }
  const std::span<const uint8_t> word =
      source.subspan(wrong->word_begin, wrong->word_end - wrong->word_begin);
  std::string message = "\"" + image::Cp437ToUtf8(word) +
                        "\" reads as the PC's characters (code page 437) here: the text may be " +
                        (wrong->encoding == "latin1" ? "Latin-1" : "Windows-1252");
  std::string hint = "--encoding " + wrong->encoding + " reads it";
  if (const Result<std::vector<uint8_t>> right = import::DecodeToUtf8(word, wrong->encoding)) {
    hint += " as \"" + std::string(right->begin(), right->end()) + "\"";
  }
  return SourceRemark{codes::ByteLines(source).PlaceOf(wrong->offset), std::move(message),
                      std::move(hint)};
}

Result<std::vector<uint8_t>> Convert(std::span<const uint8_t> source,
                                     const SourceTextOptions& options, ConversionRecord* record) {
  if (source.size() >= 3 &&
      std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), source.begin())) {
    source = source.subspan(3);
  }
  if (!source.empty() && source.back() == kDosEndOfFile) {
    source = source.first(source.size() - 1);
  }
  const bool utf8_throughout = IsUtf8Throughout(source);
  if (record != nullptr && !utf8_throughout) {
    if (std::optional<SourceRemark> warning = WrongReadingWarning(source)) {
      record->warnings.push_back(std::move(*warning));
    }
  }
  std::vector<uint8_t> text;
  text.reserve(source.size() + source.size() / 16);
  size_t line_number = 1;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = pos;
    while (end < source.size() && source[end] != kCr && source[end] != kLf) {
      ++end;
    }
    LineRecord line_record;
    Result<std::vector<uint8_t>> line =
        ConvertLine(source.subspan(pos, end - pos), options, utf8_throughout,
                    record != nullptr ? &line_record : nullptr);
    if (!line) {
      return Error{"line " + std::to_string(line_number) + ", " + line.error().message};
    }
    if (record != nullptr) {
      record->positions.AddLine(std::move(line_record.columns));
      for (auto& [column, message] : line_record.unmappable) {
        record->unmappable.push_back({{line_number, column}, std::move(message)});
      }
      for (auto& [column, message] : line_record.notes) {
        record->notes.push_back({{line_number, column}, std::move(message)});
      }
    }
    text.insert(text.end(), line->begin(), line->end());
    text.push_back(kCr);
    text.push_back(kLf);
    // CR LF, a lone LF or a lone CR: one line end each.
    pos = end;
    if (pos < source.size()) {
      const bool cr_lf = source[pos] == kCr && pos + 1 < source.size() && source[pos + 1] == kLf;
      pos += cr_lf ? 2 : 1;
    }
    ++line_number;
  }
  return text;
}

}  // namespace

Result<std::vector<uint8_t>> ConvertSourceText(std::span<const uint8_t> source,
                                               const SourceTextOptions& options) {
  return Convert(source, options, nullptr);
}

std::vector<uint8_t> ConvertSourceText(std::span<const uint8_t> source,
                                       const SourceTextOptions& options, ConversionRecord& record) {
  // With a record nothing fails.
  return std::move(*Convert(source, options, &record));
}

Result<std::vector<uint8_t>> ConvertLineText(std::string_view text, bool translit) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (uint8_t byte : bytes) {
    if (byte == kCr || byte == kLf) {
      return Error{"a line break cannot stand in it"};
    }
  }
  return ConvertLine(bytes, SourceTextOptions{.keep_tabs = true, .translit = translit},
                     IsUtf8Throughout(bytes), nullptr, false);
}

}  // namespace docshow::prepare
