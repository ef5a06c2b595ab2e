// The colours a Markdown document is drawn in: one PC text attribute for each kind of text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace docshow::markdown {

// Every attribute but `heading_bar` shares the background of `body`: a line wider than the
// screen never gets to its closing colour code, and the rows the viewer blanks after it must
// still look like the page.
struct Theme {
  std::string_view name;
  uint8_t body;
  uint8_t strong;
  uint8_t emphasis;
  uint8_t strikethrough;
  uint8_t code;
  uint8_t link_address;
  uint8_t heading_bar;  // a first-level heading, a bar across the page
  uint8_t heading2;
  uint8_t heading3;
  uint8_t heading_minor;  // levels 4 to 6
  uint8_t frame;          // rules, table borders, the bar of a block quote
  uint8_t key;            // the function keys of the contents menu
};

std::span<const Theme> Themes();
std::optional<Theme> FindTheme(std::string_view name);

}  // namespace docshow::markdown
