// Text output: characters drawn as whole 8×8 cells in the foreground colour on colour 0,
// the cursor wrapping at the end of a row; number text and tabbing build on it.
#include <bit>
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

// Each glyph row byte as eight pixel bytes of 0 or 1, leftmost first, and the same doubled to
// sixteen for the 40-column text mode: a row is then drawn with one or two 8-byte stores.
struct RowExpansion {
    std::uint64_t single[256];
    std::uint64_t doubled[256][2];
};

constexpr RowExpansion make_row_expansion() {
    RowExpansion table{};
    for (int byte = 0; byte < 256; ++byte) {
        std::uint64_t single = 0, left = 0, right = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (!((byte >> (7 - bit)) & 1)) continue;
            single |= std::uint64_t{1} << (8 * bit);  // pixel `bit` is byte `bit` in memory
            std::uint64_t& half = bit < 4 ? left : right;
            half |= std::uint64_t{0x0101} << (16 * (bit % 4));
        }
        table.single[byte] = single;
        table.doubled[byte][0] = left;
        table.doubled[byte][1] = right;
    }
    return table;
}

constexpr RowExpansion row_expansion = make_row_expansion();
static_assert(std::endian::native == std::endian::little, "row expansion puts pixel 0 in the lowest byte");

// Stores 8 pixel bytes, counting a change of the picture only when they differ.
void store_pixels(Screen& screen, std::uint8_t* target, std::uint64_t pixels) {
    std::uint64_t old = 0;
    std::memcpy(&old, target, sizeof old);
    if (old == pixels) return;
    std::memcpy(target, &pixels, sizeof pixels);
    ++screen.version;
}

void draw_glyph(Screen& screen, int row, int column, std::uint8_t code) {
    const std::uint64_t ink = screen.mode == 1 ? 3 : 1;  // pixel bytes of 0 or 1, times the ink
    const int width = screen.cell_width();
    const int x0 = (column - 1) * width;
    const int y0 = (row - 1) * 8;
    const auto& glyph = glyphs[code];
    for (int line = 0; line < 8; ++line) {
        std::uint8_t* target = screen.row(y0 + line) + x0;
        if (width == 8) {
            store_pixels(screen, target, row_expansion.single[glyph[line]] * ink);
        } else {
            store_pixels(screen, target, row_expansion.doubled[glyph[line]][0] * ink);
            store_pixels(screen, target + 8, row_expansion.doubled[glyph[line]][1] * ink);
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
