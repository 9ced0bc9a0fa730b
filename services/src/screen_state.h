// The emulated display's state: one 640×200 plane of colour numbers and the grid of
// characters last written, with the text cursor. Back-ends and dumps read it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quillwork {

inline constexpr int plane_width = 640;
inline constexpr int plane_height = 200;
inline constexpr int text_rows = 25;
inline constexpr int max_columns = 80;

struct CellPosition {
    int row;     // 1..25
    int column;  // 1..columns
    bool operator==(const CellPosition&) const = default;
};

// A cell of a program's pointer grid, counted from 0 at the grid's top-left cell.
struct GridCell {
    int column;
    int row;
    bool operator==(const GridCell&) const = default;
};

// Where a program's pointer grid lies on the screen: `columns` × `rows` cells of
// `cell_width` × `cell_height` pixels, the first with its top-left corner at (left, top).
struct PointerGrid {
    int left = 0, top = 0;
    int cell_width = 1, cell_height = 1;
    int columns = 0, rows = 0;
    bool operator==(const PointerGrid&) const = default;
};

struct Screen {
    int mode = 0;      // 0 text, 1 = 320×200 four colours, 2 = 640×200 two colours
    int columns = 80;  // 40 or 80
    CellPosition cursor{1, 1};
    // A line end right after an automatic wrap to the next row adds no second row.
    bool just_wrapped = false;
    // Colour numbers 0..3 (mode 2 holds 0 and 1; the text mode holds 0 and 1 for its glyphs).
    std::array<std::uint8_t, plane_width * plane_height> pixels{};
    // Code page 437 code last written to each cell since the last clear; 0 where none was.
    std::array<std::uint8_t, max_columns * text_rows> characters{};
    // Where line input waits for typing, for a blinking cursor drawn over the picture.
    std::optional<CellPosition> input_cursor;
    // The grid a click, a tap or a drag walks the program's cursor over, and the cell the cursor
    // is on; none while the program has not asked for one (and after every mode switch).
    std::optional<PointerGrid> pointer_grid;
    GridCell pointer_cursor{0, 0};
    // Whether the program's cursor steps draw (its pen down), while it has a grid and has said.
    std::optional<bool> pointer_pen;
    // Counts every change of the picture or mode; back-ends skip frames when it is unchanged.
    std::uint64_t version = 0;

    int pixel_width() const { return mode == 1 ? 320 : 640; }
    int cell_width() const { return pixel_width() / columns; }
    std::uint8_t* row(int y) { return pixels.data() + y * plane_width; }
    const std::uint8_t* row(int y) const { return pixels.data() + y * plane_width; }
    std::uint8_t pixel(int x, int y) const { return pixels[y * plane_width + x]; }
    std::uint8_t character(int row, int column) const {
        return characters[(row - 1) * max_columns + (column - 1)];
    }
};

}  // namespace quillwork
