// The text screen on a terminal that understands no escape sequence (TERM=dumb, or no TERM at
// all): it can place no cursor, so the screen is written as plain lines, a transcript of it.
// Once the screen has held still for a moment (or the program ends) its rows from the first
// that changed down to the last that holds text are written; what is typed into a line input
// is written as it comes, at the end of its line (Backspace taking a character back), so a
// person sees the prompt and the typing. Nothing is written while the screen is still changing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "backend.h"
#include "screen_state.h"

namespace quillwork {

class PlainLines {
public:
    // Whether there is something to write about `screen` (it changed since it was written).
    bool behind(const Screen& screen) const { return !known_ || screen.version != written_version_; }
    // The bytes that bring the transcript up to `screen` at `now`: nothing while it is still
    // changing, unless `at_end` (the program ends: the screen as it stands).
    std::string update(const Screen& screen, RealClock::time_point now, bool at_end = false);
    // When a screen changing at update() will have held still long enough to be written.
    RealClock::time_point next_update() const;
    // The line written last is a line input's, still open (no line end after it yet).
    bool line_open() const { return open_row_ != 0; }
    // The terminal's contents are unknown (Ctrl+L, a resume): the next update writes the whole screen.
    void forget() { known_ = false; }

private:
    using Row = std::string;  // code page 437 codes, trailing blanks cut
    std::array<Row, text_rows> written_{};
    std::uint64_t written_version_ = 0;
    std::uint64_t seen_version_ = 0;
    RealClock::time_point changed_at_{};
    int open_row_ = 0;  // the row (from 1) written without its line end, 0: none
    bool known_ = false;
};

}  // namespace quillwork
