// Screen operations shared inside the services: checks of the service boundary and the text
// cursor's movement, used by text output, line input and the error report.
#pragma once

#include <cstdint>
#include <optional>

#include "screen_state.h"

namespace quillwork {

// Error 5 unless the screen is in a graphics mode.
void require_graphics(const Screen& screen);

// The colour number a drawing call sets: the foreground when omitted, 0..3 in mode 1 (above 3
// as 3), 0 or 1 in mode 2. A negative colour is error 5.
std::uint8_t drawing_colour(const Screen& screen, std::optional<float> colour);

// Writes one character at the cursor and moves the cursor on, wrapping and scrolling.
void put_character(Screen& screen, std::uint8_t code);

// The cursor to column 1 of the next row, scrolling past row 25; after an automatic wrap this
// adds no second row.
void line_end(Screen& screen);

// The cursor one cell back (to the end of the row above from column 1), for Backspace.
void cursor_back(Screen& screen);

// Clears pixels and characters and homes the cursor.
void blank_screen(Screen& screen);

}  // namespace quillwork
