// How fast the viewer runs on the emulated PC: whole screens, one-line moves, searches and a long
// chain of restarts, each played from a key script.
#include <benchmark/benchmark.h>

#include <string>

#include "testing/viewer_kit.h"

namespace docshow {
namespace {

const std::vector<uint8_t>& LongDocument() {
  static const std::vector<uint8_t> image = testing::MakeImage(
      testing::NumberedLines(1000, "~1EA line with ~4Fcolour~1E codes, number "));
  return image;
}

void Repeat(std::string& keys, const std::string& key, int times) {
  for (int k = 0; k < times; ++k) {
    keys += key + " ";
  }
}

void PlayKeys(benchmark::State& state, const std::vector<uint8_t>& image, const std::string& keys,
              int screens) {
  for (auto _ : state) {
    const testing::Played played = testing::PlayImage(image, keys);
    if (!played.ok()) {
      state.SkipWithError(played.error.c_str());
      return;
    }
    benchmark::DoNotOptimize(played.snapshots.size());
  }
  state.SetItemsProcessed(state.iterations() * screens);
}

// Full redraws: PgDn through the document.
void BM_PageDown(benchmark::State& state) {
  std::string keys;
  Repeat(keys, "PgDn", 43);
  PlayKeys(state, LongDocument(), keys, 44);
}
BENCHMARK(BM_PageDown);

// One-line moves: a scroll and one drawn line each.
void BM_LineDown(benchmark::State& state) {
  std::string keys;
  Repeat(keys, "Down", 500);
  PlayKeys(state, LongDocument(), keys, 500);
}
BENCHMARK(BM_LineDown);

// Searches that read the whole text: the string is not there.
void BM_SearchNotFound(benchmark::State& state) {
  std::string keys;
  Repeat(keys, "F \"absent\" Enter", 20);
  PlayKeys(state, LongDocument(), keys, 20);
}
BENCHMARK(BM_SearchNotFound);

// A chain of 7,000 restarts: every line asks for the next one.
void BM_RestartChain(benchmark::State& state) {
  std::string text;
  for (int k = 0; k < 7000; ++k) {
    text += "~/{}\n";
  }
  static const std::vector<uint8_t> image = testing::MakeImage(text);
  PlayKeys(state, image, "", 7000);
}
BENCHMARK(BM_RestartChain);

}  // namespace
}  // namespace docshow

BENCHMARK_MAIN();
