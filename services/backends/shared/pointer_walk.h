// The pointer's walk over a program's grid (Screen::pointer_grid): a press on a cell, and the
// cells a drag passes after it, become the arrow keys that step the program's cursor there, as
// a person at the arrow keys would step it. The arrows are chosen one at a time, each when it is
// pressed, from where the program says its cursor is then: so the walk keeps to the pointer's
// path whatever the program does with an arrow (a run after K, a step against an edge).
#pragma once

#include <deque>
#include <string>

#include "pointer_change.h"
#include "screen_state.h"

namespace quillwork {

class PointerWalk {
public:
    explicit PointerWalk(const Screen& screen) : screen_(screen) {}

    // The button or the finger went down at screen pixel (x, y): on a cell of the grid, the
    // cursor walks there; elsewhere, or while no grid is shown or a line is typed, nothing.
    void press(int x, int y);
    // The pointer moved to (x, y) while down: after a press on the grid the walk follows it,
    // to the nearest cell on the grid's edge when it is outside.
    void drag(int x, int y);
    // The button or the finger came up: later moves are not followed.
    void release() { following_ = false; }
    // Any of the three, as the back-end reports it.
    void follow(PointerChange change, int x, int y);
    // Nothing more to walk (the error report's wait throws away what was typed).
    void forget();

    // Whether the cursor is still to be walked somewhere. A walk left when the grid goes or a
    // line input begins is dropped.
    bool walking();
    // The arrow key (NUL and its scan code) of the next step, or empty when there is none.
    std::string next_arrow();

private:
    bool usable() const { return screen_.pointer_grid && !screen_.input_cursor; }
    void walk_to(GridCell cell);

    const Screen& screen_;
    bool following_ = false;
    std::deque<GridCell> path_;  // the cells still to be reached, in order
    GridCell from_{0, 0};        // where the straight stretch to path_.front() began
};

}  // namespace quillwork
