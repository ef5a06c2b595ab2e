// What the web viewer asks of the page it runs in (page/page.html implements each one). Only the
// WebAssembly build has these.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/pc_display/palette.h"

namespace docshow::hosts::web_page {

// The next key the reader typed (character in the low byte, scan code in the high byte), or -1.
int TakeKey();

// Suspends the viewer until a key is typed or `timeout_ms` has passed (-1: until a key). The
// browser runs meanwhile; the viewer uses no CPU. `keys_in_buffer` tells the page that the PC's
// buffer still holds keys the program has not read (it is then not idle).
void WaitForInput(double timeout_ms, bool keys_in_buffer = false);

// Shows the screen: `characters_on` drawn with blinking characters shown, `characters_off` (empty
// when nothing blinks) with them hidden; the cursor at (row, column) in `cursor_colour`.
// `state` is the rest, as JSON (see page_screen.cc): the title, the rows as text, what the viewer
// waits for, where the reader is.
void Show(std::span<const uint8_t> characters_on, std::span<const uint8_t> characters_off,
          int cursor_row, int cursor_column, Rgb cursor_colour, const std::string& state);

// Offers `bytes` as a download named `name`.
void OfferDownload(const std::string& name, std::span<const uint8_t> bytes);

// The viewer stopped with a fault (`message` says which); the page shows it.
void ShowFault(const std::string& message);

// The document asked to run `command` (shown as PrintableCommand gives it) and it was refused.
void ShowRefusedCommand(const std::string& command);

}  // namespace docshow::hosts::web_page
