// A small kit for tests of the viewer and its layers: an image from a short text, a played key
// script, and the rows and attributes of the snapshots. It is built from the viewer (core), the
// emulated PC, the image format and the player's engine, not from the player or the preparation
// tool, so that a test of a lower layer links nothing above the viewer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/player/play_program.h"
#include "platform/machine.h"

namespace docshow::testing {

// A document image of `text`: each '\n'-ended line becomes a CR LF line (a final line end is
// added when missing), every other byte is taken as a PC character unchanged. The banner is a
// short one of the tests' own.
std::vector<uint8_t> MakeImage(std::string_view text, std::string_view title = "Test");

// `count` lines "<prefix>0", "<prefix>1", ... each ended with '\n'.
std::string NumberedLines(int count, std::string_view prefix = "Line ");

// What a played script left: the snapshots (one per dump, then the final one) or the error.
struct Played {
  std::vector<hosts::Snapshot> snapshots;
  std::string error;

  bool ok() const { return error.empty(); }
  const hosts::Snapshot& last() const { return snapshots.back(); }
  const platform::Screen& screen(size_t k) const { return snapshots.at(k).screen; }
  const platform::Screen& final_screen() const { return last().screen; }
};

Played PlayImage(const std::vector<uint8_t>& image, std::string_view script,
                 const hosts::PlayOptions& options = {});
Played PlayText(std::string_view text, std::string_view script,
                const hosts::PlayOptions& options = {});

// Row `row` as its raw bytes (zero bytes as spaces), and as 80 two-digit hex attributes.
std::string Row(const platform::Screen& screen, int row);
std::string Attributes(const platform::Screen& screen, int row);
uint8_t AttributeAt(const platform::Screen& screen, int row, int column);
// Row `row` with trailing spaces removed.
std::string TrimmedRow(const platform::Screen& screen, int row);
// The Row and Col numbers the status line shows (its digits at columns 67-70 and 76-78).
int StatusRow(const platform::Screen& screen);
int StatusCol(const platform::Screen& screen);

}  // namespace docshow::testing
