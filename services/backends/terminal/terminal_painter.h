// The machine's text screen as the bytes that bring a terminal up to date: ANSI cursor moves
// and UTF-8 (code page 437 mapped), rewriting only the cells that changed since the last paint.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

private:
    std::array<std::uint8_t, max_columns * text_rows> shown_{};  // code page 437 codes, blank as 32
    bool known_ = false;
};

// The bytes that move the terminal's cursor to a text cell (row and column from 1).
std::string cursor_to(CellPosition cell);

}  // namespace quillwork
