// The graphics screen in character cells, for terminals without pixels (tmux, the Linux console,
// any UTF-8 terminal): each text cell whose pixels are exactly a character's glyph in two
// colours (what write_text drew, not drawn over since) shows as that character in those
// colours; the rest of the picture shows as quadrant blocks, in which any pixel other than a
// cell's main colour lights its quarter, so single pixels and one-pixel lines stay visible. A
// terminal of twice 80×25 or more gets two (or four) terminal cells each way per 8 pixels.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen_state.h"

namespace quillwork {

enum class ColourDepth { sixteen, indexed_256, true_colour };

// What the environment says of the terminal's colours: COLORTERM truecolor or 24bit, then
// TERM naming 256 colours; else the 16 colours every terminal has.
ColourDepth colour_depth_of_environment();

class CellPicture {
public:
    explicit CellPicture(ColourDepth depth) : depth_(depth) {}
    // The bytes that bring a terminal of `columns`×`rows` (at least 80×25) showing the last
    // paint up to `screen`, rewriting only the cells that changed.
    std::string paint(const Screen& screen, int columns, int rows);
    // Where the terminal's cursor goes for line input (the top left of the cursor's text cell).
    CellPosition cursor_cell(CellPosition text_cell) const;
    void forget() { known_ = false; }
    // The terminal rows the last paint covers, from the top.
    int rows_covered() const { return text_rows * factor_; }
    // The screen pixel at the middle of the terminal's cell (`column`, `row`), from 1, as the last
    // paint placed the picture (as the first will before any).
    std::pair<int, int> pixel_at_cell(const Screen& screen, int column, int row) const;
    // The terminal's row `row` (from 1) was written over: the next paint rewrites it whole.
    void forget_row(int row);

private:
    struct Shown {
        char32_t symbol = U' ';
        std::uint8_t ink = 0, paper = 0;  // colour numbers
        bool operator==(const Shown&) const = default;
    };
    std::string colours(std::uint8_t ink, std::uint8_t paper, int mode) const;

    ColourDepth depth_;
    std::vector<Shown> shown_;
    int factor_ = 0, mode_ = -1;
    bool known_ = false;
};

}  // namespace quillwork
