#include "navigate/auto_scroll.h"

namespace docshow::navigate {

// Placeholders until automatic scrolling is built.
core::Next AutoScroller::ScrollDown() { return {core::Step::kFullRedraw}; }
core::Next AutoScroller::ScrollUp() { return {core::Step::kFullRedraw}; }

}  // namespace docshow::navigate
