#include "hosts/import/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "image/cp437.h"

namespace docshow::import {
namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr size_t kChunk = 4096;

// An iconv conversion, closed when it goes.
struct Converter {
  iconv_t handle;
  Converter(const char* to, const char* from) : handle(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) {
      iconv_close(handle);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

// "LINE:COL: " for the place just past `utf8`, the text converted so far.
std::string PlaceAfter(const std::vector<uint8_t>& utf8) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const uint8_t byte = utf8[i];
    if (byte == '\n' || (byte == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if (byte != '\r' && (byte & 0xC0) != 0x80) {
      ++column;  // a character begins: continuation bytes do not count
    }
  }
  return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

}  // namespace

bool KnowsEncoding(std::string_view encoding) {
  return Converter(kUtf8, std::string(encoding).c_str()).ok();
}

Result<std::vector<uint8_t>> DecodeToUtf8(std::span<const uint8_t> source,
                                          std::string_view encoding) {
  const std::string name(encoding);
  Converter converter(kUtf8, name.c_str());
  if (!converter.ok()) {
    return Error{"iconv knows no encoding " + name};
  }
  std::vector<uint8_t> out;
  // iconv takes a pointer to non-const input, which it does not write through.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(source.data()));
  size_t in_left = source.size();
  while (in_left > 0) {
    char buffer[kChunk];
    char* put = buffer;
    size_t room = sizeof buffer;
    const size_t done = iconv(converter.handle, &in, &in_left, &put, &room);
    out.insert(out.end(), buffer, put);
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(static_cast<uint8_t>(*in)));
      return Error{PlaceAfter(out) +
                   (errno == EINVAL
                        ? "the text ends inside a character of " + name
                        : "byte " + std::string(byte) + "h is no character of " + name)};
    }
  }
  return out;
}

std::optional<std::string> TransliterateToPc(char32_t code_point) {
  // Dashes are a hyphen, as a typewriter wrote them (iconv makes the em dash two).
  if (code_point == U'\u2013' || code_point == U'\u2014') {
    return "-";
  }
  std::string utf8;
  image::AppendUtf8(code_point, utf8);
  Converter converter("CP437//TRANSLIT", kUtf8);
  if (!converter.ok()) {
    return std::nullopt;
  }
  char* in = utf8.data();
  size_t in_left = utf8.size();
  char buffer[32];
  char* put = buffer;
  size_t room = sizeof buffer;
  if (iconv(converter.handle, &in, &in_left, &put, &room) == static_cast<size_t>(-1)) {
    return std::nullopt;
  }
  std::string pc(buffer, put);
  // iconv writes '?' where it knows nothing nearer.
  if (pc.empty() || pc == "?") {
    return std::nullopt;
  }
  return pc;
}

}  // namespace docshow::import
