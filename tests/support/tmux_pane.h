// A terminal for the terminal back-end's end-to-end tests: one tmux pane on a tmux server of
// the test's own, typed into with send-keys and read with capture-pane.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace quillwork::testing {

class TmuxPane {
public:
    // A `columns`×`rows` pane running the shell command `command` in `directory`, on a server
    // started without the test run's QUILLWORK_* settings.
    TmuxPane(const std::string& command, int columns, int rows, const std::filesystem::path& directory);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    static bool available();

    // The pane's new size, as when the user resizes the terminal.
    void resize(int columns, int rows);
    // Keys by tmux's names ("a", "Up", "C-z", "Enter"), in one write to the pane.
    void send_keys(const std::string& keys);
    // The pane's rows as text, trailing blanks cut.
    std::vector<std::string> rows() const;
    // The pane's rows with the escape sequences of their colours (capture-pane -e).
    std::vector<std::string> rows_with_colours() const;
    // The whole pane as one text, for failure messages.
    std::string shown() const;
    // The rows run together, so a line the terminal wrapped reads whole.
    std::string flat() const;

    struct Cursor {
        int row = 0, column = 0;  // from 1
        bool visible = false;
    };
    Cursor cursor() const;

    // The process that the pane's shell runs (its first child), or -1.
    pid_t program() const;
    // The pane's title (#{pane_title}), which programs may set.
    std::string title() const;
    // The pane's terminal device (/dev/pts/N).
    std::string tty() const;

private:
    std::string tmux(const std::string& arguments) const;
    std::string socket_;
};

}  // namespace quillwork::testing
