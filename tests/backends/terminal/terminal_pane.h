// A program of the suite on a terminal of its own, for the tests of what a program leaves of
// the terminal: an 80×25 tmux pane (the tests' shared TmuxPane) whose shell notes the terminal's
// settings (stty -g) before and after the program, the program's process id and the exit
// status the shell saw, then keeps the pane open to be looked at.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tmux_pane.h"

namespace quillwork::testing {

class ProgramOnTerminal {
public:
    // Starts `program` (as program_path takes it) with QUILLWORK_DISPLAY=terminal in
    // `directory`, where the shell's notes go too.
    ProgramOnTerminal(const std::string& program, const std::filesystem::path& directory);

    static bool tmux_available() { return TmuxPane::available(); }

    // Waits until the pane shows `text`; false if it never does.
    bool wait_for_text(std::string_view text) const;
    // The program's process id, once its shell has noted it; -1 if it never does.
    pid_t program_id() const;
    // The exit status as the shell saw it (128 + N for signal N), once the program has ended;
    // nothing if it never does.
    std::optional<int> wait_for_status() const;

    // The terminal's settings as stty -g gives them: before the program, after it, and now.
    std::string settings_before() const;
    std::string settings_after() const;
    std::string settings_now() const;
    bool cursor_visible() const;

    // What another process may do to the terminal meanwhile (a shell whose job stopped):
    // set its settings (as stty -g gave them) and write to it.
    void set_settings(const std::string& settings) const;
    void write_to_terminal(std::string_view bytes) const;

    // The pane's text, for failure messages.
    std::string shown() const;

private:
    std::filesystem::path directory_;
    TmuxPane pane_;
};

}  // namespace quillwork::testing
