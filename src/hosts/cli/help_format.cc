/*
 * Wraps docshow's help to the width of the terminal. The caller gives the result of HelpWidth to
 * WrappingFormatter, whose overrides pass the texts CLI11 would print through WrapText. The app's
 * description and footers use the full width, the descriptions of options and subcommands only the
 * room right of the name column.
 */
#include "hosts/cli/help_format.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace docshow::hosts {
namespace {

constexpr size_t kDefaultWidth = 80;
constexpr size_t kMinimumWidth = 40;
constexpr size_t kMaximumWidth = 100;

// Appends the words of `paragraph` to `lines`, each line at most `width` long where a word fits.
void WrapParagraph(std::string_view paragraph, size_t width, size_t indent,
                   std::vector<std::string>& lines) {
  std::istringstream words{std::string(paragraph)};
  std::string word;
  bool open = false;  // the last line takes more words
  while (words >> word) {
    // `lines` holds the whole text so far, not just this paragraph, so only the very first line of
    // all goes without the indent.
    const size_t prefix = lines.empty() ? 0 : indent;
    if (open && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(std::string(prefix, ' ') + word);
      open = true;
    }
  }
}

}  // namespace

size_t HelpWidth() {
  // 0 means not known yet: a terminal that reports 0 columns, or a COLUMNS that is negative or no
  // number, leaves it so and the next source is tried.
  size_t width = 0;
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    width = size.ws_col;
  }
  if (width == 0) {
    if (const char* columns = std::getenv("COLUMNS")) {
      width = static_cast<size_t>(std::max(std::atoi(columns), 0));
    }
  }
  if (width == 0) {
    width = kDefaultWidth;
  }
  return std::clamp(width, kMinimumWidth, kMaximumWidth);
}

std::string WrapText(std::string_view text, size_t width, size_t indent) {
  std::vector<std::string> lines;
  std::string paragraph;
  const auto flush = [&] {
    WrapParagraph(paragraph, width, indent, lines);
    paragraph.clear();
  };
  size_t start = 0;
  // The <= also visits the empty line after a final line break, so a text that ends in one keeps
  // it.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(start, end - start);
    if (line.empty()) {
      flush();
      lines.emplace_back();
    } else if (line.front() == ' ') {
      // The paragraph gathered so far must go out first, or it would land after this line.
      flush();
      lines.push_back((lines.empty() ? "" : std::string(indent, ' ')) + std::string(line));
    } else {
      paragraph += ' ';
      paragraph += line;
    }
    start = end + 1;
  }
  flush();
  std::string out;
  for (size_t index = 0; index < lines.size(); ++index) {
    out += index == 0 ? "" : "\n";
    out += lines[index];
  }
  return out;
}

size_t WrappingFormatter::DescriptionWidth() const {
  // The inner min keeps the unsigned subtraction from wrapping round when the name column is wider
  // than the text. Width 80 with column 30 gives 50; width 40 leaves 10, which is raised to 20.
  return std::max<size_t>(width_ - std::min(width_, get_column_width()), 20);
}

std::string WrappingFormatter::make_option_desc(const CLI::Option* option) const {
  // CLI11 indents each line after a line break to the description's column.
  return WrapText(CLI::Formatter::make_option_desc(option), DescriptionWidth());
}

std::string WrappingFormatter::make_subcommand(const CLI::App* command) const {
  std::stringstream out;
  CLI::detail::format_help(out, command->get_display_name(),
                           WrapText(command->get_description(), DescriptionWidth()),
                           get_column_width());
  return out.str();
}

std::string WrappingFormatter::make_description(const CLI::App* app) const {
  std::string description = CLI::Formatter::make_description(app);
  // WrapText would keep line breaks at the end as blank lines; exactly one is put back below.
  while (!description.empty() && description.back() == '\n') {
    description.pop_back();
  }
  return description.empty() ? description : WrapText(description, width_) + "\n";
}

std::string WrappingFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = app->get_footer();
  return footer.empty() ? footer : WrapText(footer, width_) + "\n";
}

}  // namespace docshow::hosts
