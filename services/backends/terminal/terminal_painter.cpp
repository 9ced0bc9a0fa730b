// Painting the text screen on a terminal with the fewest bytes that are still simple: a row's
// changed cells are rewritten in runs, and a short stretch of unchanged cells between two
// changes is rewritten too rather than paying for another cursor move.
#include "terminal_painter.h"

#include "code_page_437.h"
#include "utf8.h"

namespace quillwork {

namespace {

// Unchanged cells between two changes that are cheaper to rewrite than to jump over.
constexpr int shortest_jump = 6;

std::uint8_t shown_code(const Screen& screen, int row, int column) {
    if (column > screen.columns) return ' ';
    const std::uint8_t code = screen.character(row, column);
    return code == 0 ? ' ' : code;
}

}  // namespace

std::string cursor_to(CellPosition cell) {
    return "\x1b[" + std::to_string(cell.row) + ";" + std::to_string(cell.column) + "H";
}

std::string notice_over_row(int row, std::string_view notice) {
    std::string out = cursor_to({row, 1}) + "\x1b[0;7m ";
    int shown = 0;
    for (std::size_t at = 0; at < notice.size() && shown < max_columns - 2; ++shown) {
        std::size_t end = at + 1;
        while (end < notice.size() && (static_cast<unsigned char>(notice[end]) & 0xC0) == 0x80) ++end;  // the whole character
        out.append(notice, at, end - at);
        at = end;
    }
    return out + " \x1b[0m";
}

std::string TerminalPainter::paint(const Screen& screen) {
    std::string out;
    if (!known_) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        shown_.fill(' ');
        known_ = true;
    }
    for (int row = 1; row <= text_rows; ++row) {
        std::uint8_t* const shown_row = shown_.data() + (row - 1) * max_columns;
        int column = 1;
        while (column <= max_columns) {
            if (shown_row[column - 1] == shown_code(screen, row, column)) {
                ++column;
                continue;
            }
            int end = column;  // one past the last cell of the run
            for (int unchanged = 0; end <= max_columns && unchanged < shortest_jump; ++end) {
                if (shown_row[end - 1] == shown_code(screen, row, end))
                    ++unchanged;
                else
                    unchanged = 0;
            }
            while (end > column && shown_row[end - 2] == shown_code(screen, row, end - 1)) --end;
            out += cursor_to({row, column});
            for (; column < end; ++column) {
                const std::uint8_t code = shown_code(screen, row, column);
                append_utf8(out, code_page_437[code]);
                shown_row[column - 1] = code;
            }
        }
    }
    return out;
}

}  // namespace quillwork
