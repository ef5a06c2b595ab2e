// Random documents read with random keys: whatever the text and the keys, the viewer keeps
// reading keys (the player would report a runaway program), ends on Esc, and touches no memory it
// should not (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "image/check.h"
#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::core {
namespace {

// Pieces a document is made of: text, every kind of inline code and embedded command, and
// broken codes.
const std::vector<std::string> kPieces = {
    "text ",      "more words ", "~~",        "~1E",      "~4F",  "~1",
    "~G",         "~{",          "~#1",       "~#2",      "~#0",  "~#",
    "~/U",        "~/D",         "~/T",       "~/S",      "~/B",  "~/Z",
    "~/O",        "~/N",         "~/P",       "~/R",      "~/1",  "~/2",
    "~/H{Title}", "~/Hx",        "~/F{Help}", "~/{text}", "~/{}", "~/{words}",
    "~/X{true}",  "~/q",         "~/",        "~",        "\t",   std::string(90, 'w'),
};
// Keys a reader presses, Esc excepted (it is pressed last).
const std::vector<std::string> kKeys = {
    "Up",
    "Down",
    "PgUp",
    "PgDn",
    "Home",
    "End",
    "Left",
    "Right",
    "F1",
    "F2",
    "F10",
    "C",
    "S",
    "Space",
    "Ins",
    "Del",
    "Ctrl-S",
    "U",
    "wait:20",
    "F \"text\" Enter",
    "F Esc",
    "N \"5\" Enter",
    "N \"99\" Enter",
    "T Esc",
};

// A number from low to high. The engine's numbers are the same with every standard library, its
// distributions are not: the cases are taken from the engine directly so that they are too.
size_t Between(std::mt19937& random, size_t low, size_t high) {
  return low + random() % (high - low + 1);
}

std::string RandomDocument(std::mt19937& random) {
  std::string text;
  const int lines = static_cast<int>(Between(random, 0, 80));
  for (int line = 0; line < lines; ++line) {
    const int pieces = static_cast<int>(Between(random, 0, 6));
    for (int k = 0; k < pieces; ++k) {
      text += kPieces[Between(random, 0, kPieces.size() - 1)];
    }
    text += '\n';
  }
  return text;
}

std::string RandomKeys(std::mt19937& random) {
  std::string keys;
  const int count = static_cast<int>(Between(random, 0, 25));
  for (int k = 0; k < count; ++k) {
    keys += kKeys[Between(random, 0, kKeys.size() - 1)] + " ";
  }
  return keys;
}

TEST(RandomDocuments, ViewerAlwaysComesBackToTheKeyboardAndEndsOnEsc) {
  std::mt19937 random(20261220);
  hosts::PlayOptions options;
  options.commands = platform::CommandPolicy::kRefuse;  // no shell commands from random text
  options.working_directory = ::testing::TempDir();
  for (int run = 0; run < 150; ++run) {
    const std::string document = RandomDocument(random);
    const std::string keys = RandomKeys(random);
    const testing::Played played = testing::PlayText(document, keys + "Esc Esc Esc", options);
    ASSERT_OK(played) << "run " << run << "\nkeys: " << keys << "\ndocument:\n" << document;
    // Esc may be swallowed by a prompt or stop scrolling first, but one of the three ends it,
    // unless commands of the text, each waiting for a key of its own, take them all.
    if (document.find("~/X") != std::string::npos) {
      continue;
    }
    EXPECT_TRUE(played.last().ended) << "run " << run << "\nkeys: " << keys << "\ndocument:\n"
                                     << document;
  }
}

// Damaged images: bytes changed anywhere. Most are refused by the check; whatever the check lets
// through must play without a fault.
TEST(RandomDocuments, EveryImageTheCheckAcceptsPlaysSafely) {
  std::mt19937 random(1986);
  const std::vector<uint8_t> sound = testing::MakeImage("one\n~1Etwo~#1\n~/{two}three\n~/3\n");
  int accepted = 0;
  for (int run = 0; run < 400; ++run) {
    std::vector<uint8_t> file = sound;
    const int changes = static_cast<int>(Between(random, 1, 3));
    for (int k = 0; k < changes; ++k) {
      file[Between(random, 0, file.size() - 1)] = static_cast<uint8_t>(random());
    }
    if (random() % 4 == 0) {
      file.resize(Between(random, 0, file.size()));
    }
    if (!image::CheckImage(file).ok()) {
      continue;
    }
    ++accepted;
    const testing::Played played = testing::PlayImage(file, "PgDn Down F \"t\" Enter F1 End Esc");
    EXPECT_OK(played) << "run " << run;
  }
  // The text and the title may change freely, so some damaged files are still sound.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace docshow::core
