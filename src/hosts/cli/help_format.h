// The help of the docshow command: wrapped to the terminal it is shown in.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace docshow::hosts {

// The width help text is wrapped to: the terminal's width where standard output is one, else
// COLUMNS, else 80; never below 40 or above 100, which reads badly.
size_t HelpWidth();

// `text` wrapped to lines of at most `width` characters where the words allow. Lines that start
// with a space are kept as they are (tables, examples); the other lines of a paragraph are
// joined and wrapped anew. Every line but the first is indented by `indent` spaces, which count
// towards the width.
std::string WrapText(std::string_view text, size_t width, size_t indent = 0);

// CLI11's help, with descriptions and footers wrapped to `width`.
class WrappingFormatter : public CLI::Formatter {
 public:
  explicit WrappingFormatter(size_t width) : width_(width) {}
  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;

 private:
  size_t DescriptionWidth() const;
  size_t width_;
};

}  // namespace docshow::hosts
