#include "hosts/markdown/theme.h"

#include <algorithm>
#include <array>

#include "hosts/markdown/markdown.h"

namespace docshow::markdown {
namespace {

// Attributes as background nibble, foreground nibble. The PC's blink bit is never set.
constexpr std::array<Theme, 4> kThemes = {{
    // Light grey on blue, as most DOS documents were; bright colours for what stands out.
    {.name = "blue",
     .body = 0x17,
     .strong = 0x1F,
     .emphasis = 0x1B,
     .strikethrough = 0x18,
     .code = 0x1A,
     .link_address = 0x13,
     .heading_bar = 0x30,
     .heading2 = 0x1E,
     .heading3 = 0x1D,
     .heading_minor = 0x1F,
     .frame = 0x13,
     .key = 0x1E},
    // Light grey on black, as a terminal is.
    {.name = "dark",
     .body = 0x07,
     .strong = 0x0F,
     .emphasis = 0x0B,
     .strikethrough = 0x08,
     .code = 0x0A,
     .link_address = 0x03,
     .heading_bar = 0x1F,
     .heading2 = 0x0E,
     .heading3 = 0x0D,
     .heading_minor = 0x0F,
     .frame = 0x08,
     .key = 0x0E},
    // Black on light grey, the lightest page the PC shows without giving up its bright colours.
    {.name = "light",
     .body = 0x70,
     .strong = 0x71,
     .emphasis = 0x75,
     .strikethrough = 0x78,
     .code = 0x72,
     .link_address = 0x78,
     .heading_bar = 0x1F,
     .heading2 = 0x74,
     .heading3 = 0x71,
     .heading_minor = 0x70,
     .frame = 0x78,
     .key = 0x74},
    // Only what a monochrome screen shows apart: normal, bright, underlined (foreground 1) and
    // reverse.
    {.name = "mono",
     .body = 0x07,
     .strong = 0x0F,
     .emphasis = 0x01,
     .strikethrough = 0x07,
     .code = 0x0F,
     .link_address = 0x01,
     .heading_bar = 0x70,
     .heading2 = 0x0F,
     .heading3 = 0x09,
     .heading_minor = 0x01,
     .frame = 0x07,
     .key = 0x0F},
}};

}  // namespace

std::span<const Theme> Themes() { return kThemes; }

std::optional<Theme> FindTheme(std::string_view name) {
  const auto* found = std::find_if(kThemes.begin(), kThemes.end(),
                                   [&](const Theme& theme) { return theme.name == name; });
  if (found == kThemes.end()) {
    return std::nullopt;
  }
  return *found;
}

std::vector<std::string_view> ThemeNames() {
  std::vector<std::string_view> names;
  for (const Theme& theme : kThemes) {
    names.push_back(theme.name);
  }
  return names;
}

}  // namespace docshow::markdown
