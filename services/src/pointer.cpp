// The program's pointer grid and cursor, kept in the screen for the back-ends, which turn the
// pointer's presses and drags over the grid into arrow keys.
#include "quillwork/pointer.h"

#include "machine.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"

namespace quillwork {

void set_pointer_grid(float left, float top, float cell_width, float cell_height, float columns, float rows) {
    Screen& screen = machine().screen;
    const PointerGrid grid{whole_number(left), whole_number(top), whole_number(cell_width), whole_number(cell_height),
                           whole_number(columns), whole_number(rows)};
    // The grid may touch the right and bottom edges but not cross them: on a plane 320 wide, 20
    // cells of 16 from 0 fit, 21 do not.
    const bool fits = grid.left >= 0 && grid.top >= 0 && grid.cell_width >= 1 && grid.cell_height >= 1 &&
                      grid.columns >= 1 && grid.rows >= 1 &&
                      grid.left + grid.cell_width * grid.columns <= screen.pixel_width() &&
                      grid.top + grid.cell_height * grid.rows <= plane_height;
    // fail throws, so a refused grid leaves the earlier grid, cursor and pen as they were.
    if (screen.mode == 0 || !fits) fail(5);
    screen.pointer_grid = grid;
    // The cursor and pen belonged to the earlier grid, so both start afresh.
    screen.pointer_cursor = {0, 0};
    screen.pointer_pen.reset();
}

void set_pointer_cursor(float x, float y) {
    Screen& screen = machine().screen;
    if (!screen.pointer_grid) fail(5);
    const PointerGrid& grid = *screen.pointer_grid;
    const int from_left = whole_number(x) - grid.left, from_top = whole_number(y) - grid.top;
    // No division by zero here, since set_pointer_grid takes only cells of at least 1 by 1. With
    // left 10 and cells 8 wide, x 26 gives column 2, while x 27 leaves a remainder of 1 and fails.
    const GridCell cell{from_left / grid.cell_width, from_top / grid.cell_height};
    // The signs need their own test: an offset of -8 would pass the remainder test.
    const bool on_a_corner = from_left >= 0 && from_top >= 0 && from_left % grid.cell_width == 0 &&
                             from_top % grid.cell_height == 0 && cell.column < grid.columns && cell.row < grid.rows;
    if (!on_a_corner) fail(5);
    screen.pointer_cursor = cell;
}

void set_pointer_pen(float down) {
    Screen& screen = machine().screen;
    if (!screen.pointer_grid) fail(5);
    // Until this is called for a grid, the pen is unset, which differs from up.
    screen.pointer_pen = down != 0;
}

}  // namespace quillwork
