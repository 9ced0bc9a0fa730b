// The machine's text screen as the bytes that bring a terminal up to date: ANSI cursor moves
// and UTF-8 (code page 437 mapped), rewriting only the cells that changed since the last paint.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen_state.h"

namespace quillwork {

class TerminalPainter {
public:
    // The bytes that make a terminal showing the last paint show `screen`'s characters in
    // rows 1..25 and columns 1..80. A first paint, or the first after forget(), clears the
    // terminal and draws every character.
    std::string paint(const Screen& screen);
    // The terminal's contents are no longer known (resumed, resized, written by others).
    void forget() { known_ = false; }
    bool knows_terminal() const { return known_; }
    // The terminal's row `row` (from 1) was written over: the next paint rewrites it whole.
    void forget_row(int row) { std::fill_n(shown_.begin() + (row - 1) * max_columns, max_columns, std::uint8_t{0}); }

private:
    std::array<std::uint8_t, max_columns * text_rows> shown_{};  // code page 437 codes, blank as 32
    bool known_ = false;
};

// The bytes that move the terminal's cursor to a text cell (row and column from 1).
std::string cursor_to(CellPosition cell);

// The bytes that show a notice (UTF-8) over the start of the terminal's row `row`, in reverse
// video and cut to the text screen's width, as the window lays one over the picture's bottom.
std::string notice_over_row(int row, std::string_view notice);

}  // namespace quillwork
