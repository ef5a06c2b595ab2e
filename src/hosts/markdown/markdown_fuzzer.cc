// Lays out arbitrary bytes as Markdown at a width the first byte chooses, and checks what every
// caller counts on: one place for each made character and line end, each place inside the
// source, and lines that end with LF and hold no line end of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "hosts/markdown/markdown.h"
#include "hosts/markdown/source_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace docshow::markdown;
  if (size == 0) {
    return 0;
  }
  MarkdownOptions options;
  options.width = kMinWidth + data[0] % (kMaxWidth - kMinWidth + 1);
  options.theme = ThemeNames()[data[0] % ThemeNames().size()];
  const std::span<const uint8_t> source(data + 1, size - 1);
  const docshow::Result<MarkdownDocument> made = ConvertMarkdown(source, options);
  if (!made) {
    std::abort();
  }
  const std::string_view text = made->text;
  if (text.empty() || text.back() != '\n' || text.find('\r') != std::string_view::npos) {
    std::abort();
  }
  // Lines end at LF, CR LF or a lone CR, as CommonMark ends them.
  size_t source_lines = 1;
  for (size_t i = 0; i < source.size(); ++i) {
    source_lines += source[i] == '\n' ||
                    (source[i] == '\r' && (i + 1 == source.size() || source[i + 1] != '\n'));
  }
  size_t line = 0;
  for (size_t start = 0; start < text.size(); ++line) {
    const size_t end = text.find('\n', start);
    const size_t characters = CharacterCount(text.substr(start, end - start));
    for (size_t c = 0; c <= characters; ++c) {
      const docshow::codes::SourcePosition place = made->positions.At(line, c);
      if (place.line < 1 || place.line > source_lines || place.column < 1) {
        std::abort();
      }
    }
    start = end + 1;
  }
  return 0;
}
