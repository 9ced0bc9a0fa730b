// Each stretch of the walk is a straight line from cell to cell drawn with the four arrow
// steps: at each step the axis that lags behind the line moves (the horizontal one on a tie),
// so a diagonal goes as a staircase and a straight line as a row of the same arrow.
#include "pointer_walk.h"

#include <algorithm>
#include <cstdlib>

#include "quillwork/keyboard.h"

namespace quillwork {

void PointerWalk::follow(PointerChange change, int x, int y) {
    switch (change) {
        case PointerChange::press: press(x, y); break;
        case PointerChange::drag: drag(x, y); break;
        case PointerChange::release: release(); break;
    }
}

namespace {

GridCell nearest_cell(const PointerGrid& grid, int x, int y) {
    const auto along = [](int pixel, int start, int size, int count) {
        const int offset = pixel - start;
        const int index = offset < 0 ? -1 : offset / size;  // towards minus infinity
        return std::clamp(index, 0, count - 1);
    };
    return {along(x, grid.left, grid.cell_width, grid.columns), along(y, grid.top, grid.cell_height, grid.rows)};
}

bool on_grid(const PointerGrid& grid, int x, int y) {
    return x >= grid.left && y >= grid.top && x < grid.left + grid.cell_width * grid.columns &&
           y < grid.top + grid.cell_height * grid.rows;
}

bool between(int value, int a, int b) { return value >= std::min(a, b) && value <= std::max(a, b); }

}  // namespace

void PointerWalk::press(int x, int y) {
    following_ = usable() && on_grid(*screen_.pointer_grid, x, y);
    if (following_) walk_to(nearest_cell(*screen_.pointer_grid, x, y));
}

void PointerWalk::drag(int x, int y) {
    if (following_ && usable()) walk_to(nearest_cell(*screen_.pointer_grid, x, y));
}

void PointerWalk::forget() {
    path_.clear();
    following_ = false;
}

void PointerWalk::walk_to(GridCell cell) {
    if (path_.empty()) {
        if (cell == screen_.pointer_cursor) return;
        from_ = screen_.pointer_cursor;
    } else if (path_.back() == cell) {
        return;
    }
    path_.push_back(cell);
}

bool PointerWalk::walking() {
    if (!usable()) path_.clear();
    if (path_.empty()) return false;
    return path_.size() > 1 || path_.front() != screen_.pointer_cursor;
}

std::string PointerWalk::next_arrow() {
    if (!usable()) {
        path_.clear();
        return {};
    }
    const GridCell at = screen_.pointer_cursor;
    while (!path_.empty() && path_.front() == at) {
        from_ = at;
        path_.pop_front();
    }
    if (path_.empty()) return {};
    const GridCell to = path_.front();
    // Off the line (keys of the keyboard moved the cursor too): the line starts again from here.
    if (!between(at.column, from_.column, to.column) || !between(at.row, from_.row, to.row)) from_ = at;
    const int across = std::abs(to.column - from_.column), down = std::abs(to.row - from_.row);
    const int done_across = std::abs(at.column - from_.column), done_down = std::abs(at.row - from_.row);
    const bool horizontal = done_across < across &&
                            (done_down >= down || (2 * done_across + 1) * down <= (2 * done_down + 1) * across);
    if (horizontal) return extended_key(to.column > at.column ? scan_right : scan_left);
    return extended_key(to.row > at.row ? scan_down : scan_up);
}

}  // namespace quillwork
