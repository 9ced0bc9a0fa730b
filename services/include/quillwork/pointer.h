// The pointer on a program's grid: where a click, a tap or a drag may walk the program's cursor.
// A program with a cursor that steps from cell to cell with the arrow keys tells where its grid
// of cells lies and, after every step, which cell the cursor is on. A press of the mouse button
// or a finger on a cell then walks the cursor there with arrow keys, one step at a time, and a
// drag walks it along the pointer's path: the keys reach the program as typed arrow keys do, so
// a key script of the session holds them. While the program reads a typed line, and on a screen
// without a grid, the pointer does nothing.
#pragma once

namespace quillwork {

// The grid: `columns` × `rows` cells of `cell_width` × `cell_height` pixels, the top-left cell's
// corner at pixel (left, top). Each mode switch takes the grid away. Error 5 when a size is
// below 1 or the grid leaves the screen.
void set_pointer_grid(float left, float top, float cell_width, float cell_height, float columns, float rows);

// The cursor is on the cell whose top-left corner is at pixel (x, y). Error 5 without a grid,
// and for a corner that is not a cell's.
void set_pointer_cursor(float x, float y);

// Whether the cursor's steps leave a mark (the program's pen is down) or only move it: a
// back-end that can shows it beside the screen (the page, next to its on-screen keys), so that
// a person knows whether a tap will draw. Kept with the grid, which a mode switch takes away
// with it. Error 5 without a grid.
void set_pointer_pen(float down);

}  // namespace quillwork
