// Writing the text screen as plain lines: only CR, LF, BS and the characters themselves, code
// page 437 as UTF-8.
#include "plain_lines.h"

#include "code_page_437.h"
#include "utf8.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr auto still_for = 100ms;  // a screen unchanged this long is written

std::string row_of(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= screen.columns; ++column) {
        const std::uint8_t code = screen.character(row, column);
        text += static_cast<char>(code == 0 ? ' ' : code);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void append_text(std::string& out, std::string_view codes) {
    for (const char code : codes) append_utf8(out, code_page_437[static_cast<std::uint8_t>(code)]);
}

}  // namespace

std::string PlainLines::update(const Screen& screen, RealClock::time_point now, bool at_end) {
    if (!behind(screen)) return {};
    if (screen.version != seen_version_) {
        seen_version_ = screen.version;
        changed_at_ = now;
    }
    std::array<Row, text_rows> rows;
    int first_changed = 0, last_with_text = 0, changed = 0;
    const int input_row = screen.input_cursor && !at_end ? screen.input_cursor->row : 0;
    for (int row = 1; row <= text_rows; ++row) {
        rows[row - 1] = row_of(screen, row);
        // A line input's row reaches its cursor: the blank after a prompt is where typing goes.
        if (row == input_row && static_cast<int>(rows[row - 1].size()) < screen.input_cursor->column - 1)
            rows[row - 1].resize(static_cast<std::size_t>(screen.input_cursor->column - 1), ' ');
        if (!known_ || rows[row - 1] != written_[row - 1]) {
            ++changed;
            if (first_changed == 0) first_changed = row;
        }
        if (!rows[row - 1].empty()) last_with_text = row;
    }
    if (known_ && changed == 0) {  // drawn over with the same characters
        written_version_ = screen.version;
        return {};
    }
    std::string out;
    // Typing into the open line: the characters added, or taken back, at its end at once.
    if (known_ && open_row_ != 0 && changed == 1 && first_changed == open_row_) {
        const Row &before = written_[open_row_ - 1], &now_shown = rows[open_row_ - 1];
        if (now_shown.starts_with(before)) {
            append_text(out, std::string_view(now_shown).substr(before.size()));
        } else if (before.starts_with(now_shown)) {
            for (std::size_t gone = now_shown.size(); gone < before.size(); ++gone) out += "\b \b";
        }
        if (!out.empty() || now_shown == before) {
            written_ = rows;
            written_version_ = screen.version;
            return out;
        }
    }
    if (!at_end && now - changed_at_ < still_for) return {};
    if (open_row_ != 0) out += "\r\n";
    open_row_ = 0;
    for (int row = first_changed; first_changed != 0 && row <= last_with_text; ++row) {
        append_text(out, rows[row - 1]);
        if (row == last_with_text && row == input_row)
            open_row_ = row;
        else
            out += "\r\n";
    }
    written_ = rows;
    written_version_ = screen.version;
    known_ = true;
    return out;
}

RealClock::time_point PlainLines::next_update() const { return changed_at_ + still_for; }

}  // namespace quillwork
