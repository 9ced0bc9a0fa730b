// The terminal the program was started from, taken over for the text screen and given back on
// every way out: at the end, on every signal whose default action ends the program (SIGINT,
// SIGTERM, SIGHUP, SIGPIPE, SIGUSR1, the signals of a crash, ...: after which the signal ends
// the program as it would have, the frame statistics written first), and around Ctrl+Z, which suspends the program with the
// terminal restored. Every resume (SIGCONT, after Ctrl+Z or SIGSTOP) takes the terminal raw
// again and redraws the screen. SIGKILL cannot be caught and leaves the terminal raw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend.h"

namespace quillwork {

struct TerminalSize {
    int columns = 0;  // 0: the terminal does not say
    int rows = 0;
    int pixel_width = 0;  // the whole terminal's pixels; 0: the terminal does not say
    int pixel_height = 0;
    bool operator==(const TerminalSize&) const = default;
};

class TerminalSession {
public:
    // Raw input on standard input (keys at once, no echo; Ctrl+C, Ctrl+Z and Ctrl+\ still
    // signal), the cursor hidden, standard error held back. Throws DisplayUnavailable when
    // standard input and output are not a terminal. A `plain` terminal (one that understands no
    // escape sequence) is sent none, here or by any handler.
    explicit TerminalSession(std::string_view program_name, bool plain = false);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Writes to the terminal (standard output), all of it.
    static void write(std::string_view bytes);
    // The size of the terminal on standard output.
    static TerminalSize size();

    // Standard error is held back while the text screen is on the terminal (so messages do
    // not land in the middle of it) and let through, with what was held, while it is not.
    void hold_error_output(bool hold);

    // True once after a resume (SIGCONT): the terminal's contents are unknown.
    bool take_resumed();
    // True once after the terminal's size changed.
    bool take_resized();

    // The bytes that take the picture off the terminal (kitty images, which stand over the
    // text), written first when a signal ends or suspends the program; empty when none is on.
    // At most 64 bytes.
    void set_picture_removal(std::string_view bytes);

    // The last terminal row (from 1) the program's output covers: a signal that ends or
    // suspends the program leaves the cursor below it (below the text screen's 25 rows at the
    // least), so the shell's prompt never lands inside a picture.
    void set_bottom_row(int row);
    // The bytes that put the cursor at the start of the line below that row (on a plain
    // terminal: that end the line written last, if it was left open).
    std::string cursor_below() const;
    // On a plain terminal, whether the line written last is still open (a line input's).
    void set_line_open(bool open);

    // Gives the terminal back: writes `last_words` (where the cursor ends), shows the cursor,
    // restores the settings the program started with and lets held messages out. Later
    // calls do nothing.
    void restore(std::string_view last_words);
};

}  // namespace quillwork
