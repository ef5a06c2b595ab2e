#include "hosts/import/ansi_screen.h"

#include <algorithm>
#include <string>

#include "hosts/pc_display/cell_style.h"
#include "image/coding.h"

namespace docshow::import {
namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr int kTabStop = 8;
constexpr int kLargestParameter = 9999;  // far beyond any screen, small enough to add safely

// ANSI numbers its colours red first, the PC blue first; the swap of red and blue goes both ways.
uint8_t PcColour(int ansi) { return hosts::TerminalColour(static_cast<uint8_t>(ansi & 7)); }

// The colours as SGR leaves them, and the attribute they give.
struct Colours {
  uint8_t foreground = 7;  // PC colours 0..7
  uint8_t background = 0;
  bool bright = false;  // bold, or one of the bright foregrounds 90-97
  bool blink = false;
  bool inverse = false;

  uint8_t Attribute() const {
    uint8_t fore = static_cast<uint8_t>(foreground | (bright ? 8 : 0));
    uint8_t back = background;
    if (inverse) {
      // The intensity stays with the characters, as DOS's driver keeps it.
      back = foreground;
      fore = static_cast<uint8_t>(background | (bright ? 8 : 0));
    }
    return static_cast<uint8_t>((blink ? 0x80 : 0) | back << 4 | fore);
  }

  void Apply(int parameter) {
    if (parameter == 0) {
      *this = Colours{};
    } else if (parameter == 1) {
      bright = true;
    } else if (parameter == 5) {
      blink = true;
    } else if (parameter == 7) {
      inverse = true;
    } else if (parameter == 22) {
      bright = false;
    } else if (parameter == 25) {
      blink = false;
    } else if (parameter == 27) {
      inverse = false;
    } else if (parameter >= 30 && parameter <= 37) {
      foreground = PcColour(parameter - 30);
    } else if (parameter == 39) {
      foreground = 7;
    } else if (parameter >= 40 && parameter <= 47) {
      background = PcColour(parameter - 40);
    } else if (parameter == 49) {
      background = 0;
    } else if (parameter >= 90 && parameter <= 97) {
      foreground = PcColour(parameter - 90);
      bright = true;
    } else if (parameter >= 100 && parameter <= 107) {
      background = PcColour(parameter - 100);
    }
  }
};

class Driver {
 public:
  Result<std::vector<ArtRow>> Run(std::span<const uint8_t> art) {
    for (size_t i = 0; i < art.size(); ++i) {
      const uint8_t byte = art[i];
      at_ = static_cast<uint32_t>(i);
      if (byte == kEscape) {
        i = Sequence(art, i);
      } else if (byte == image::kCr) {
        column_ = 0;
      } else if (byte == image::kLf) {
        column_ = 0;
        row_ = std::min(row_ + 1, kMaxArtRows);
      } else if (byte == kTab) {
        column_ = std::min((column_ / kTabStop + 1) * kTabStop, kArtColumns - 1);
      } else if (byte == kBackspace) {
        column_ = std::max(column_ - 1, 0);
      } else if (byte != kBell) {
        if (!Write(byte)) {
          return Tall();
        }
      }
    }
    // The rows end at the last one with anything to see.
    while (!rows_.empty() && std::all_of(rows_.back().begin(), rows_.back().end(),
                                         [](const ArtCell& cell) { return cell == ArtCell{}; })) {
      rows_.pop_back();
    }
    return std::move(rows_);
  }

 private:
  static Error Tall() {
    return Error{"the art goes below row " + std::to_string(kMaxArtRows) +
                 ", further than a document can hold"};
  }

  ArtRow& Row(int row) {
    if (static_cast<size_t>(row) >= rows_.size()) {
      rows_.resize(static_cast<size_t>(row) + 1);
    }
    return rows_[static_cast<size_t>(row)];
  }

  bool Write(uint8_t character) {
    if (row_ >= kMaxArtRows) {
      return false;
    }
    Row(row_)[static_cast<size_t>(column_)] = {character, colours_.Attribute(), at_};
    if (++column_ == kArtColumns) {
      column_ = 0;
      ++row_;
    }
    return true;
  }

  // Blanks columns [from, to) of `row` in the current colours, as the driver erases.
  void Erase(int row, int from, int to) {
    if (row >= kMaxArtRows ||
        (row >= static_cast<int>(rows_.size()) && colours_.Attribute() == ArtCell{}.attribute)) {
      return;  // nothing there, and nothing to colour
    }
    ArtRow& cells = Row(row);
    for (int column = from; column < to; ++column) {
      cells[static_cast<size_t>(column)] = {' ', colours_.Attribute(), at_};
    }
  }

  // The control sequence whose ESC is at art[at]; returns the index of its last byte.
  size_t Sequence(std::span<const uint8_t> art, size_t at) {
    if (at + 1 >= art.size() || art[at + 1] != '[') {
      return at;  // a lone ESC is dropped
    }
    std::vector<int> parameters;
    std::string digits;
    bool any = false;
    size_t i = at + 2;
    for (; i < art.size(); ++i) {
      const uint8_t byte = art[i];
      if (byte >= '0' && byte <= '9') {
        digits.push_back(static_cast<char>(byte));
        any = true;
      } else if (byte == ';') {
        parameters.push_back(Number(digits));
        digits.clear();
        any = true;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        // private markers and intermediates ('?', '=', ' '...): part of the sequence
      } else if (byte >= 0x40 && byte <= 0x7E) {
        if (any) {
          parameters.push_back(Number(digits));
        }
        Act(byte, parameters);
        return i;
      } else {
        return i - 1;  // a sequence broken off: the byte is read again on its own
      }
    }
    return art.size() - 1;  // cut off by the end of the art
  }

  static int Number(const std::string& digits) {
    if (digits.empty()) {
      return -1;  // left out: the sequence's default
    }
    return digits.size() > 4 ? kLargestParameter : std::min(std::stoi(digits), kLargestParameter);
  }

  // The parameter at `index`, or `fallback` where it is left out (or 0 for counts).
  static int Parameter(const std::vector<int>& parameters, size_t index, int fallback) {
    return index < parameters.size() && parameters[index] >= 0 ? parameters[index] : fallback;
  }
  static int Count(const std::vector<int>& parameters) {
    return std::max(Parameter(parameters, 0, 1), 1);
  }

  void Act(uint8_t letter, const std::vector<int>& parameters) {
    switch (letter) {
      case 'm':
        if (parameters.empty()) {
          colours_.Apply(0);
        }
        for (int parameter : parameters) {
          colours_.Apply(std::max(parameter, 0));
        }
        break;
      case 'A':
        row_ = std::max(row_ - Count(parameters), 0);
        break;
      case 'B':
        row_ = std::min(row_ + Count(parameters), kMaxArtRows);
        break;
      case 'C':
        column_ = std::min(column_ + Count(parameters), kArtColumns - 1);
        break;
      case 'D':
        column_ = std::max(column_ - Count(parameters), 0);
        break;
      case 'H':
      case 'f':
        row_ = std::clamp(Parameter(parameters, 0, 1), 1, kMaxArtRows) - 1;
        column_ = std::clamp(Parameter(parameters, 1, 1), 1, kArtColumns) - 1;
        break;
      case 's':
        saved_row_ = row_;
        saved_column_ = column_;
        break;
      case 'u':
        row_ = saved_row_;
        column_ = saved_column_;
        break;
      case 'J':
        EraseInDisplay(Parameter(parameters, 0, 0));
        break;
      case 'K':
        EraseInLine(Parameter(parameters, 0, 0));
        break;
      default:
        break;  // modes, scrolling regions and the like change nothing that art shows
    }
  }

  void EraseInDisplay(int how) {
    if (how == 2) {
      const auto rows = static_cast<int>(rows_.size());
      for (int row = 0; row < rows; ++row) {
        Erase(row, 0, kArtColumns);
      }
      row_ = column_ = 0;
    } else if (how == 0) {
      Erase(row_, column_, kArtColumns);
      for (int row = row_ + 1; row < static_cast<int>(rows_.size()); ++row) {
        Erase(row, 0, kArtColumns);
      }
    } else if (how == 1) {
      for (int row = 0; row < row_; ++row) {
        Erase(row, 0, kArtColumns);
      }
      Erase(row_, 0, column_ + 1);
    }
  }

  void EraseInLine(int how) {
    if (how == 0) {
      Erase(row_, column_, kArtColumns);
    } else if (how == 1) {
      Erase(row_, 0, column_ + 1);
    } else if (how == 2) {
      Erase(row_, 0, kArtColumns);
    }
  }

  std::vector<ArtRow> rows_;
  Colours colours_;
  int row_ = 0;
  int column_ = 0;
  uint32_t at_ = 0;  // the offset of the byte being run
  int saved_row_ = 0;
  int saved_column_ = 0;
};

}  // namespace

Result<std::vector<ArtRow>> RunAnsiDriver(std::span<const uint8_t> art) {
  return Driver().Run(art);
}

}  // namespace docshow::import
