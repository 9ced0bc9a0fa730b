// Text output: characters drawn as whole 8×8 cells in the foreground colour on colour 0,
// the cursor wrapping at the end of a row; number text and tabbing build on it.
#include <cstring>

#include "glyphs.h"
#include "machine.h"
#include "pacing.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "screen_ops.h"

namespace quillwork {

namespace {

void draw_glyph(Screen& screen, int row, int column, std::uint8_t code) {
    const std::uint8_t ink = screen.mode == 1 ? 3 : 1;
    const int width = screen.cell_width();
    const int x0 = (column - 1) * width;
    const int y0 = (row - 1) * 8;
    const auto& glyph = glyphs[code];
    for (int line = 0; line < 8; ++line) {
        std::uint8_t drawn[16];
        for (int x = 0; x < width; ++x) {
            const int bit = width == 8 ? x : x / 2;  // the 40-column text mode doubles pixels
            drawn[x] = (glyph[line] >> (7 - bit)) & 1 ? ink : 0;
        }
        std::uint8_t* target = screen.row(y0 + line) + x0;
        if (std::memcmp(target, drawn, static_cast<std::size_t>(width)) != 0) {
            std::memcpy(target, drawn, static_cast<std::size_t>(width));
            ++screen.version;
        }
    }
}

}  // namespace

void put_character(Screen& screen, std::uint8_t code) {
    auto& cell = screen.characters[(screen.cursor.row - 1) * max_columns + (screen.cursor.column - 1)];
    if (cell != code) {
        cell = code;
        ++screen.version;
    }
    draw_glyph(screen, screen.cursor.row, screen.cursor.column, code);
    if (screen.cursor.column < screen.columns) {
        ++screen.cursor.column;
        screen.just_wrapped = false;
        return;
    }
    screen.just_wrapped = false;
    line_end(screen);
    screen.just_wrapped = true;
}

void write_text(std::string_view text, LineEnd end) {
    Machine& m = machine();
    Screen& screen = m.screen;
    m.spend(cost::character * static_cast<long>(text.size()));
    const auto room = static_cast<std::size_t>(screen.columns - screen.cursor.column + 1);
    if (!text.empty() && screen.cursor.column > 1 && text.size() > room) line_end(screen);
    for (const char c : text) put_character(screen, static_cast<std::uint8_t>(c));
    if (end == LineEnd::yes) line_end(screen);
}

void write_number(float number, LineEnd end) { write_text(number_text(number), end); }

void tab_to_column(float column) {
    Machine& m = machine();
    Screen& screen = m.screen;
    const int wanted = whole_number(column);
    const int target = ((wanted - 1) % screen.columns + screen.columns) % screen.columns + 1;
    if (screen.cursor.column > target) line_end(screen);
    while (screen.cursor.column < target) {
        m.spend(cost::character);
        put_character(screen, ' ');
    }
}

}  // namespace quillwork
