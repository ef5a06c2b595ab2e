// Texts in other character sets than UTF-8 and the PC's: read through iconv, which knows them
// all by name (latin1, cp1252, cp850, utf-8, cp437...).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/result.h"

namespace docshow::import {

// Whether iconv knows `encoding` and can read it into UTF-8.
bool KnowsEncoding(std::string_view encoding);

// `source`, written in `encoding` (one that KnowsEncoding), as UTF-8. Fails on bytes that are no
// character of it, with a message that begins "LINE:COL: " (both from 1, columns counting
// characters, lines ended by LF, CR LF or CR as docshow make ends them).
Result<std::vector<uint8_t>> DecodeToUtf8(std::span<const uint8_t> source,
                                          std::string_view encoding);

// The nearest PC text for a character without a PC glyph (– and — are '-', … is "...", € is
// "EUR", ™ is "(TM)", and whatever else iconv's transliteration into code page 437 gives), as
// PC bytes; nullopt where there is none.
std::optional<std::string> TransliterateToPc(char32_t code_point);

}  // namespace docshow::import
