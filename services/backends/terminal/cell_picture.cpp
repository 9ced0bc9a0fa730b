// Character cells for the graphics screen. A text cell is looked at as pixels, not as a record
// of what was written: its character is shown only while its 8×8 pixels are still exactly that
// glyph in one ink on one paper, so a drawing over it turns it into blocks by itself, and the
// machine keeps no second account of what touched which cell.
#include "cell_picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "code_page_437.h"
#include "glyphs.h"
#include "palette.h"
#include "terminal_painter.h"
#include "utf8.h"

namespace quillwork {

namespace {

// Quadrant blocks by the quarters lit: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
constexpr std::array<char32_t, 16> quadrants = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                                U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                                U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
// A run of changes ends at this many unchanged cells in a row: a gap of three is written again, a
// gap of four costs a cursor move.
constexpr int shortest_jump = 4;  // unchanged cells between two changes rewritten rather than jumped

// The colours of the palette in the 16 and 256 colour sets: black, light cyan, light magenta, white.
constexpr std::array<int, 4> sixteen_mode1 = {0, 14, 13, 15};
// In mode 2 each nonzero colour number is the same white, so the index masked with 3 finds an
// entry whatever the pixel holds.
constexpr std::array<int, 4> sixteen_mode2 = {0, 15, 15, 15};
// Entries of the 6×6×6 colour cube, 16 + 36 × red + 6 × green + blue: 87 is (1, 5, 5) and 207 is
// (5, 1, 5).
constexpr std::array<int, 4> indexed_mode1 = {16, 87, 207, 231};
constexpr std::array<int, 4> indexed_mode2 = {16, 231, 231, 231};

// The terminal cells a text row takes down, largest first: 160×50 gives 2, and 320×100 gives 4 in
// mode 2 alone. In mode 1 a text cell takes twice as many cells across as down, so at 4 each block
// would be one pixel wide, with no left and right half for the quadrants.
int factor_for(const Screen& screen, int columns, int rows) {
    for (const int factor : {4, 2, 1})
        if (factor * max_columns <= columns && factor * text_rows <= rows && (screen.mode == 2 || factor <= 2)) return factor;
    // A terminal too small for the grid still gets factor 1, so keeping to the minimum size is up
    // to the caller.
    return 1;
}

// The colours mean something only when `matched` is true.
struct GlyphMatch {
    bool matched = false;
    std::uint8_t ink = 0, paper = 0;
};

// Whether the text cell at (row, column) from 0 is the glyph of `code` in one ink on one paper.
GlyphMatch match_glyph(const Screen& screen, int row, int column, std::uint8_t code) {
    GlyphMatch match;
    bool ink_seen = false, paper_seen = false;
    for (int line = 0; line < 8; ++line) {
        const std::uint8_t* pixels = screen.row(row * 8 + line) + column * 8;
        const std::uint8_t bits = glyphs[code][line];
        for (int x = 0; x < 8; ++x) {
            const bool on = (bits >> (7 - x)) & 1;
            bool& seen = on ? ink_seen : paper_seen;
            std::uint8_t& colour = on ? match.ink : match.paper;
            // The first pixel of each kind sets that kind's colour, and each later one must equal
            // it; a single stray pixel ends the match.
            if (!seen) {
                seen = true;
                colour = pixels[x];
            } else if (colour != pixels[x]) {
                return {};
            }
        }
    }
    // A glyph with no lit pixel has no ink to read, and one with all pixels lit has no paper. The
    // missing colour takes the other's value, so the cell still gets a definite pair that compares
    // equal from paint to paint.
    if (!ink_seen) match.ink = match.paper;
    if (!paper_seen) match.paper = match.ink;
    // Ink and paper may be equal: a text cell filled with one colour matches whatever glyph is
    // recorded for it, and the character drawn in its own paper colour looks just like the fill.
    match.matched = true;
    return match;
}

}  // namespace

ColourDepth colour_depth_of_environment() {
    const char* colour_term = std::getenv("COLORTERM");
    // getenv gives null for an unset variable, from which a string_view must not be built.
    const std::string_view said = colour_term ? colour_term : "";
    if (said == "truecolor" || said == "24bit") return ColourDepth::true_colour;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term).find("256") != std::string_view::npos) return ColourDepth::indexed_256;
    return ColourDepth::sixteen;
}

// The escape sequence that sets both colours at once, so paint() knows the terminal's full state
// after each use. Masking with 3 keeps the index inside the four-entry tables.
std::string CellPicture::colours(std::uint8_t ink, std::uint8_t paper, int mode) const {
    if (depth_ == ColourDepth::true_colour) {
        const auto palette = palette_for(mode);
        const Rgb i = palette[ink & 3], p = palette[paper & 3];
        return "\x1b[38;2;" + std::to_string(i.red) + ";" + std::to_string(i.green) + ";" + std::to_string(i.blue) +
               ";48;2;" + std::to_string(p.red) + ";" + std::to_string(p.green) + ";" + std::to_string(p.blue) + "m";
    }
    if (depth_ == ColourDepth::indexed_256) {
        const auto& table = mode == 1 ? indexed_mode1 : indexed_mode2;
        return "\x1b[38;5;" + std::to_string(table[ink & 3]) + ";48;5;" + std::to_string(table[paper & 3]) + "m";
    }
    const auto& table = mode == 1 ? sixteen_mode1 : sixteen_mode2;
    // Colours 0 to 7 count up from 30 (ink) or 40 (paper), the bright ones from 90 or 100: ink 14
    // gives 30 + 60 + 6 = 96, paper 15 gives 40 + 60 + 7 = 107.
    const auto code = [](int colour, int base) { return colour < 8 ? base + colour : base + 60 + colour - 8; };
    return "\x1b[" + std::to_string(code(table[ink & 3], 30)) + ";" + std::to_string(code(table[paper & 3], 40)) + "m";
}

// Uses the layout of the last paint: in mode 1 at factor 2 a text cell is 4 cells across and 2
// down, so text cell (3, 5) starts at terminal cell (5, 17). Before any paint the factor is 0 and
// the answer is (1, 1).
CellPosition CellPicture::cursor_cell(CellPosition text_cell) const {
    const int across = mode_ == 1 ? 2 * factor_ : factor_;
    return {(text_cell.row - 1) * factor_ + 1, (text_cell.column - 1) * across + 1};
}

void CellPicture::forget_row(int row) {
    // Before the first paint no rows are covered; the 1 avoids a division by zero, and with
    // nothing in `shown_` the fill below then covers no cells.
    const std::size_t across = shown_.size() / static_cast<std::size_t>(std::max(rows_covered(), 1));
    const std::size_t first = static_cast<std::size_t>(row - 1) * across;
    // A row above or below the picture is ignored. For a row under 1 the unsigned `first` has
    // wrapped round, so that test comes before `first` is used.
    if (row < 1 || first + across > shown_.size()) return;
    std::fill_n(shown_.begin() + static_cast<std::ptrdiff_t>(first), across, Shown{0, 0, 0});  // matches nothing
}

std::pair<int, int> CellPicture::pixel_at_cell(const Screen& screen, int column, int row) const {
    // The factor is 0 until the first paint, and the divisions below need at least 1.
    const int factor = factor_ > 0 ? factor_ : 1;
    const int grid_columns = max_columns * factor, grid_rows = text_rows * factor;
    // Counts in half cells to hit the middle without fractions: on a screen 640 pixels wide at
    // factor 1, column 2 gives 3 × 640 / 160 = 12, the middle of pixels 8 to 15.
    return {(2 * (column - 1) + 1) * screen.pixel_width() / (2 * grid_columns), (2 * (row - 1) + 1) * plane_height / (2 * grid_rows)};
}

// Works out the whole grid first, glyphs and then blocks, into `wanted`, and only then compares it
// with `shown_` and writes the differences. The bytes must reach the terminal complete and in
// order, since `shown_` is updated as if they had.
std::string CellPicture::paint(const Screen& screen, int columns, int rows) {
    const int factor = factor_for(screen, columns, rows);
    const int grid_columns = max_columns * factor, grid_rows = text_rows * factor;
    const int block_width = screen.pixel_width() / grid_columns, block_height = 8 / factor;
    std::string out;
    if (!known_ || factor != factor_ || screen.mode != mode_) {
        // The colours are reset before the clear because many terminals erase with the current
        // background.
        out += "\x1b[0m\x1b[H\x1b[2J";
        shown_.assign(static_cast<std::size_t>(grid_columns) * grid_rows, Shown{0, 0, 0});  // matches nothing
        factor_ = factor;
        mode_ = screen.mode;
        known_ = true;
    }

    std::vector<Shown> wanted(shown_.size());
    std::vector<bool> done(shown_.size(), false);
    // In mode 1 at factor 1 a block is 4 pixels wide, so a text cell spans two terminal cells
    // across and one down.
    const int cells_across = 8 / block_width, cells_down = factor;  // terminal cells per text cell
    for (int row = 0; row < text_rows; ++row)
        for (int column = 0; column < screen.columns; ++column) {
            const std::uint8_t code = screen.character(row + 1, column + 1);
            // No character recorded here: the cell is left to the block pass.
            if (code == 0) continue;
            const GlyphMatch match = match_glyph(screen, row, column, code);
            if (!match.matched) continue;
            for (int down = 0; down < cells_down; ++down)
                for (int across = 0; across < cells_across; ++across) {
                    const std::size_t at = static_cast<std::size_t>(row * cells_down + down) * grid_columns +
                                           column * cells_across + across;
                    // On a larger grid the character stands in the top left cell of its group and
                    // the others are blank paper. The whole group is marked done, or the block
                    // pass would draw the glyph's pixels beside the character.
                    wanted[at] = down == 0 && across == 0 ? Shown{code_page_437[code], match.ink, match.paper}
                                                          : Shown{U' ', match.paper, match.paper};
                    done[at] = true;
                }
        }
    const int half_width = block_width / 2, half_height = block_height / 2;
    for (int row = 0; row < grid_rows; ++row)
        for (int column = 0; column < grid_columns; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * grid_columns + column;
            if (done[at]) continue;
            std::array<int, 4> counts{};
            for (int y = 0; y < block_height; ++y) {
                const std::uint8_t* pixels = screen.row(row * block_height + y) + column * block_width;
                for (int x = 0; x < block_width; ++x) ++counts[pixels[x] & 3];
            }
            std::uint8_t paper = 0, ink = 0;
            // The commonest colour is the paper; the strict comparison gives a tie to the lower
            // number.
            for (std::uint8_t colour = 1; colour < 4; ++colour)
                if (counts[colour] > counts[paper]) paper = colour;
            int ink_count = 0;
            // The commonest of the other colours is the ink. A block of 26 pixels of colour 0, 4
            // of colour 3 and 2 of colour 1 gets paper 0 and ink 3, and the pixels of colour 1
            // light their quarters in colour 3 too.
            for (std::uint8_t colour = 0; colour < 4; ++colour)
                if (colour != paper && counts[colour] > ink_count) ink = colour, ink_count = counts[colour];
            if (ink_count == 0) {
                // Ink is set to the paper as well, so that equal-looking blank cells also compare
                // equal.
                wanted[at] = {U' ', paper, paper};
                continue;
            }
            int lit = 0;
            for (int quarter = 0; quarter < 4; ++quarter) {
                // Bit 0 of the quarter picks the right half and bit 1 the lower half, in the order
                // of the bits of `quadrants`.
                const int x0 = column * block_width + (quarter & 1) * half_width;
                const int y0 = row * block_height + (quarter >> 1) * half_height;
                // The break below leaves only the inner loop; testing the quarter's bit here ends
                // the outer one.
                for (int y = y0; y < y0 + half_height && !(lit & (1 << quarter)); ++y)
                    for (int x = x0; x < x0 + half_width; ++x)
                        if ((screen.pixel(x, y) & 3) != paper) {
                            lit |= 1 << quarter;
                            break;
                        }
            }
            wanted[at] = {quadrants[static_cast<std::size_t>(lit)], ink, paper};
        }

    // Empty at first, since the terminal's colours are unknown then: the first cell written always
    // sets them.
    std::optional<Shown> colours_now;  // the colours the terminal writes in now
    for (int row = 0; row < grid_rows; ++row) {
        int column = 0;
        while (column < grid_columns) {
            const std::size_t base = static_cast<std::size_t>(row) * grid_columns;
            if (shown_[base + column] == wanted[base + column]) {
                ++column;
                continue;
            }
            int end = column;  // one past the last cell of the run
            // Changes at columns 3 and 7 share a run; at 3 and 8 the four cells between end it.
            // The loop after this one trims the unchanged cells from the run's end.
            for (int unchanged = 0; end < grid_columns && unchanged < shortest_jump; ++end)
                unchanged = shown_[base + end] == wanted[base + end] ? unchanged + 1 : 0;
            while (end > column && shown_[base + end - 1] == wanted[base + end - 1]) --end;
            out += cursor_to({row + 1, column + 1});
            for (; column < end; ++column) {
                const Shown& cell = wanted[base + column];
                const bool ink_matters = cell.symbol != U' ';  // a space shows its paper alone
                if (!colours_now || colours_now->paper != cell.paper || (ink_matters && colours_now->ink != cell.ink)) {
                    out += colours(cell.ink, cell.paper, screen.mode);
                    // Both colours were sent, even for a space, so the ink recorded here is the
                    // one the terminal really has.
                    colours_now = cell;
                }
                append_utf8(out, cell.symbol);
                shown_[base + column] = cell;
            }
        }
    }
    // With no cell changed nothing is written, and the result is empty unless the screen was
    // cleared.
    if (colours_now) out += "\x1b[0m";
    return out;
}

}  // namespace quillwork
