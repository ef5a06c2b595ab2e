#include "navigate/search.h"

namespace docshow::navigate {

// Placeholders until the search commands are built: each only redraws.
core::Next Search::LabelJump(uint8_t) { return {core::Step::kFullRedraw}; }
core::Next Search::Find() { return {core::Step::kFullRedraw}; }
core::Next Search::ContinueSearch() { return {core::Step::kFullRedraw}; }
core::Next Search::GotoLine() { return {core::Step::kFullRedraw}; }
core::Next Search::TextSearch() { return {core::Step::kFullRedraw}; }
std::optional<int16_t> Search::FindText(int16_t, int16_t) { return std::nullopt; }

}  // namespace docshow::navigate
