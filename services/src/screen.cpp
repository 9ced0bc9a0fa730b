// Display modes, clearing, the text cursor and scrolling. The 640×200 plane and the
// character grid change together, so a dump always matches the picture.
#include "quillwork/screen.h"

#include <algorithm>
#include <cstring>

#include "machine.h"
#include "pacing.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"
#include "screen_ops.h"

namespace quillwork {

void blank_screen(Screen& screen) {
    screen.pixels.fill(0);
    screen.characters.fill(0);
    screen.cursor = {1, 1};
    screen.just_wrapped = false;
    ++screen.version;
}

namespace {

void switch_mode(Machine& m, int mode, int columns) {
    m.spend(cost::mode_switch);
    m.screen.mode = mode;
    m.screen.columns = columns;
    m.screen.pointer_grid.reset();  // the program's grid belongs to the screen it drew
    m.screen.pointer_pen.reset();
    blank_screen(m.screen);
    m.backend().mode_changed(m.screen);
}

void scroll_up(Screen& screen) {
    const int rows_moved = (text_rows - 1) * 8;
    // Band by band of 8 pixel rows, each onto the one above: the copies never overlap, so
    // memcpy serves, which stays fast under AddressSanitizer (where memmove is a byte loop).
    for (int y = 0; y < rows_moved; y += 8) std::memcpy(screen.row(y), screen.row(y + 8), static_cast<std::size_t>(8) * plane_width);
    std::memset(screen.row(rows_moved), 0, static_cast<std::size_t>(8) * plane_width);
    std::memmove(screen.characters.data(), screen.characters.data() + max_columns,
                 static_cast<std::size_t>(text_rows - 1) * max_columns);
    std::memset(screen.characters.data() + (text_rows - 1) * max_columns, 0, max_columns);
    ++screen.version;
}

}  // namespace

void set_screen_mode(float mode, float /*colour_switch*/) {
    Machine& m = machine();
    const int wanted = whole_number(mode);
    if (wanted < 0 || wanted > 2) fail(5);
    if (wanted == m.screen.mode) return;
    switch_mode(m, wanted, wanted == 1 ? 40 : 80);
}

void set_text_width(float columns) {
    Machine& m = machine();
    const int wanted = whole_number(columns);
    if (wanted != 40 && wanted != 80) fail(5);
    if (wanted == m.screen.columns) return;
    const int mode = m.screen.mode == 0 ? 0 : (wanted == 80 ? 2 : 1);
    switch_mode(m, mode, wanted);
}

void clear_screen() {
    Machine& m = machine();
    m.spend(cost::clear);
    blank_screen(m.screen);
}

void move_cursor(float row, float column) {
    Machine& m = machine();
    m.spend(cost::cursor_move);
    const int r = whole_number(row);
    const int c = whole_number(column);
    if (r < 1 || r > text_rows || c < 1 || c > m.screen.columns) fail(5);
    m.screen.cursor = {r, c};
    m.screen.just_wrapped = false;
}

void require_graphics(const Screen& screen) {
    if (screen.mode == 0) fail(5);
}

std::uint8_t drawing_colour(const Screen& screen, std::optional<float> colour) {
    const int foreground = screen.mode == 1 ? 3 : 1;
    if (!colour) return static_cast<std::uint8_t>(foreground);
    const int wanted = whole_number(*colour);
    if (wanted < 0) fail(5);
    return static_cast<std::uint8_t>(screen.mode == 1 ? std::min(wanted, 3) : (wanted != 0 ? 1 : 0));
}

void line_end(Screen& screen) {
    if (screen.just_wrapped) {
        screen.just_wrapped = false;
        return;
    }
    screen.cursor.column = 1;
    if (screen.cursor.row == text_rows)
        scroll_up(screen);
    else
        ++screen.cursor.row;
}

void cursor_back(Screen& screen) {
    screen.just_wrapped = false;
    if (screen.cursor.column > 1) {
        --screen.cursor.column;
    } else if (screen.cursor.row > 1) {
        --screen.cursor.row;
        screen.cursor.column = screen.columns;
    }
}

}  // namespace quillwork
