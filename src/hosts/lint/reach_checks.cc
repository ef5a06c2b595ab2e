// What the viewer reads of a line depends on where drawing starts: it skips the bytes left of
// the view (Right moves it 20 columns, a label jump to the label's own column) and stops after
// the 80th character it places. These checks find codes whose effect changes with that.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "hosts/codes/command_letters.h"
#include "hosts/lint/document.h"
#include "hosts/lint/warning_ids.h"
#include "image/layout.h"
#include "navigate/movement.h"

namespace docshow::lint {
namespace {

using codes::CodeKind;
using codes::DocumentCode;

constexpr size_t kRightStep = navigate::kSideStep;  // the columns Right moves the view

uint8_t ColourOf(const Document& document, const DocumentCode& code) {
  const std::span<const uint8_t> line = document.Line(code.line);
  const auto digit = [](uint8_t byte) {
    return static_cast<uint8_t>(byte <= '9' ? byte - '0' : (byte | 0x20) - 'a' + 10);
  };
  return static_cast<uint8_t>(digit(line[code.column + 1]) * 16 + digit(line[code.column + 2]));
}

std::string ColourCode(uint8_t colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("'~") + kHex[colour >> 4] + kHex[colour & 0xF] + "'";
}

// The commands that run on a page they are drawn on: everything but the hide and show codes
// (which only shape the text) and labels.
bool RunsWhenShown(const DocumentCode& code) {
  return code.kind == CodeKind::kCommand && code.key != 'O' && code.key != 'N' &&
         codes::FindCommandLetter(code.key).has_value();
}

struct Label {
  int digit = 0;
  size_t line = 0;
  size_t byte = 0;
};

std::string KeyName(int digit) { return "F" + std::to_string(digit == 0 ? 10 : digit); }

// The first label of each name, where its key goes from the first screen.
std::vector<Label> FirstLabels(const Document& document) {
  std::array<std::optional<Label>, 10> first;
  for (const codes::ScannedLine& line : document.lines) {
    for (const DocumentCode& code : line.codes) {
      if (code.kind == CodeKind::kLabel && code.key >= '0' && code.key <= '9') {
        std::optional<Label>& label = first[code.key - '0'];
        if (!label) {
          label = Label{code.key - '0', code.line, code.column};
        }
      }
    }
  }
  std::vector<Label> labels;
  for (const std::optional<Label>& label : first) {
    if (label) {
      labels.push_back(*label);
    }
  }
  std::sort(labels.begin(), labels.end(),
            [](const Label& a, const Label& b) { return a.line < b.line; });
  return labels;
}

class ReachChecker {
 public:
  ReachChecker(const Document& document, std::vector<Finding>& findings)
      : document_(document), findings_(findings), labels_(FirstLabels(document)) {}

  void Run() {
    CheckCodesPast80();
    CheckColoursBeforeLabels();
    CheckHiddenPastRight();
    CheckSharedScreens();
  }

 private:
  void Warn(const DocumentCode& code, std::string_view id, std::string message,
            std::string hint = {}) {
    findings_.push_back(WarningAt(document_, code, id, std::move(message), std::move(hint)));
  }
  std::string Text(const DocumentCode& code) const {
    return document_.Quote(code.line, code.column, std::min<size_t>(code.length, 3));
  }

  // A command after a line's 80th character runs only once the reader moves sideways; a colour
  // code there leaves the lines below in the colour before it, unless the next line sets its own.
  void CheckCodesPast80() {
    for (size_t k = 0; k < document_.lines.size(); ++k) {
      std::optional<DocumentCode> last_colour_read;
      std::optional<DocumentCode> last_colour;
      for (const DocumentCode& code : document_.lines[k].codes) {
        if (code.kind == CodeKind::kColour) {
          last_colour = code;
          if (document_.Reads(code)) {
            last_colour_read = code;
          }
        } else if (code.kind == CodeKind::kCommand && !document_.Reads(code)) {
          Warn(code, warning::kCodePast80,
               "'" + Text(code) +
                   "' stands after the line's 80th character, where the viewer stops reading: it "
                   "does nothing until the reader moves sideways");
        }
      }
      if (!last_colour || document_.Reads(*last_colour) || StartsWithColour(k + 1) ||
          (last_colour_read &&
           ColourOf(document_, *last_colour_read) == ColourOf(document_, *last_colour))) {
        continue;
      }
      const std::string shown = last_colour_read
                                    ? ColourCode(ColourOf(document_, *last_colour_read))
                                    : "the colour before this line";
      Warn(*last_colour, warning::kCodePast80,
           "'" + Text(*last_colour) +
               "' stands after the line's 80th character, where the viewer stops reading: the "
               "lines below show in " +
               shown + " instead, until the next colour code",
           "set the colour again at the start of the next line");
    }
  }

  // Whether line `line` sets a colour before the first character it shows.
  bool StartsWithColour(size_t line) const {
    if (line >= document_.lines.size()) {
      return true;  // nothing below to show in the wrong colour
    }
    const codes::ScannedLine& scanned = document_.lines[line];
    const size_t text_from =
        scanned.character_bytes.empty() ? SIZE_MAX : scanned.character_bytes.front();
    return std::any_of(scanned.codes.begin(), scanned.codes.end(), [&](const DocumentCode& code) {
      return code.kind == CodeKind::kColour && code.column < text_from;
    });
  }

  // The colour in effect at the start of each line, in the order the lines stand, as a reader
  // who pages through from the top sees it.
  std::vector<std::pair<uint8_t, std::optional<DocumentCode>>> ColoursAtLineStarts() const {
    std::vector<std::pair<uint8_t, std::optional<DocumentCode>>> colours;
    uint8_t colour = image::kInitialTextAttribute;
    std::optional<DocumentCode> set_by;
    for (const codes::ScannedLine& line : document_.lines) {
      colours.emplace_back(colour, set_by);
      for (const DocumentCode& code : line.codes) {
        if (code.kind == CodeKind::kColour && document_.Reads(code)) {
          colour = ColourOf(document_, code);
          set_by = code;
        }
      }
    }
    return colours;
  }

  // A label's key draws its page in whatever colour the screen before left, not in the colour
  // that the lines above the label set.
  void CheckColoursBeforeLabels() {
    if (labels_.empty()) {
      return;
    }
    const auto colours = ColoursAtLineStarts();
    const size_t first_screen_end = std::min<size_t>(document_.lines.size(), image::kTextRows);
    const uint8_t after_first_screen = first_screen_end < colours.size()
                                           ? colours[first_screen_end].first
                                       : colours.empty() ? image::kInitialTextAttribute
                                                         : colours.back().first;
    for (const Label& label : labels_) {
      if (label.line < first_screen_end) {
        continue;  // its page is drawn from the first screen's own colours
      }
      const auto& [colour, set_by] = colours[label.line];
      if (colour == after_first_screen || !set_by) {
        continue;
      }
      // A colour code between the label and the first character after it sets the colour
      // itself.
      const codes::ScannedLine& line = document_.lines[label.line];
      const auto first_character =
          std::lower_bound(line.character_bytes.begin(), line.character_bytes.end(), label.byte);
      const size_t text_from =
          first_character == line.character_bytes.end() ? SIZE_MAX : *first_character;
      const bool sets_own = std::any_of(line.codes.begin(), line.codes.end(), [&](const auto& c) {
        return c.kind == CodeKind::kColour && c.column >= label.byte && c.column < text_from;
      });
      if (sets_own) {
        continue;
      }
      const DocumentCode& code = *set_by;
      findings_.push_back(
          {Severity::kWarning, document_.At(label.line, label.byte),
           "the lines from here on rely on the colour " + ColourCode(colour) + " set on line " +
               std::to_string(document_.At(code).line) + ", but " + KeyName(label.digit) +
               " brings this line to the top without drawing that line: from the first screen "
               "they show in " +
               ColourCode(after_first_screen),
           std::string(warning::kColourBeforeJump),
           "write " + ColourCode(colour) + " right after the label"});
    }
  }

  // Right skips the first 20 columns of every line, and a "~/O" among them with it: the hidden
  // text past them shows.
  void CheckHiddenPastRight() {
    std::optional<DocumentCode> hide;  // the "~/O" of the passage that is open
    bool warned = false;
    for (size_t k = 0; k < document_.lines.size(); ++k) {
      const codes::ScannedLine& line = document_.lines[k];
      size_t hidden_from = 0;  // where this line's hidden part begins, while `hide` is open
      const auto check_span = [&](size_t end) {
        // The first view that starts right of the "~/O".
        const size_t skipped = (hide->column / kRightStep + 1) * kRightStep;
        const bool shows = std::any_of(
            line.character_bytes.begin(), line.character_bytes.end(),
            [&](size_t byte) { return byte >= std::max(skipped, hidden_from) && byte < end; });
        if (shows && !warned) {
          Warn(*hide, warning::kHiddenPastRight,
               "once the reader presses Right, drawing starts at column " +
                   std::to_string(skipped + 1) +
                   ", past this '~/O': the hidden text from there on shows");
          warned = true;
        }
      };
      for (const DocumentCode& code : line.codes) {
        if (code.kind != CodeKind::kCommand || !document_.Reads(code)) {
          continue;
        }
        if (code.key == 'O' && !hide) {
          hide = code;
          warned = false;
          hidden_from = code.column;
        } else if (code.key == 'N' && hide) {
          check_span(code.column);
          hide.reset();
        }
      }
      if (hide) {
        check_span(SIZE_MAX);
      }
    }
  }

  // A key shows a whole page: the commands on it run, also those below another label that the
  // same page reaches.
  void CheckSharedScreens() {
    struct Page {
      std::string name;  // "F3's page"
      size_t top = 0;
      size_t from = 0;  // the byte every line is drawn from
    };
    std::vector<Page> pages;
    for (const Label& label : labels_) {
      pages.push_back({KeyName(label.digit) + "'s page", label.line, label.byte});
    }
    std::vector<bool> reported(document_.lines.size());
    for (const Page& page : pages) {
      const size_t end = std::min<size_t>(document_.lines.size(), page.top + image::kTextRows);
      for (const Label& other : labels_) {
        if (other.line <= page.top || other.line >= end) {
          continue;
        }
        for (size_t k = other.line; k < end; ++k) {
          for (const DocumentCode& code : document_.lines[k].codes) {
            if (reported[k] || !RunsWhenShown(code) || !document_.Reads(code, page.from) ||
                (k == other.line && code.column < other.byte)) {
              continue;
            }
            reported[k] = true;
            Warn(code, warning::kSharedScreen,
                 "'" + Text(code) + "' stands below '~#" + std::to_string(other.digit) + "' (" +
                     KeyName(other.digit) + "), but " + page.name + " shows this line too: it " +
                     "runs there, without " + KeyName(other.digit) + " being pressed");
          }
        }
        break;  // the first label below the page's top starts the part that is not its own
      }
    }
  }

  const Document& document_;
  std::vector<Finding>& findings_;
  std::vector<Label> labels_;
};

}  // namespace

void CheckReach(const Document& document, std::vector<Finding>& findings) {
  ReachChecker(document, findings).Run();
}

}  // namespace docshow::lint
