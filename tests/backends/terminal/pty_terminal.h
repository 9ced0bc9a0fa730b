// A terminal played by the test itself: a program on a pseudo-terminal of a given size in
// cells and pixels, whose output the test reads (and may answer) and whose keys it types.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "child_process.h"

namespace quillwork::testing {

// The settings of a program on such a terminal: everything on the terminal, no desktop, a sound
// device that plays nothing, TERM=xterm without COLORTERM, the frame statistics to stats.txt and
// the final dump to final.txt; `extra` comes last and wins.
Environment terminal_settings(Environment extra = {});

class PtyTerminal {
public:
    // Starts `executable` in `directory` without the test run's QUILLWORK_* settings and with
    // `environment` changed as asked, on a terminal of `columns`×`rows` cells and
    // `pixel_width`×`pixel_height` pixels (0: the terminal does not say).
    PtyTerminal(const std::string& executable, const Environment& environment, const std::filesystem::path& directory,
                int columns, int rows, int pixel_width = 0, int pixel_height = 0);
    // Runs `child` in a copy of the test's process on such a terminal instead of a program: a
    // piece of the back-end on a terminal of the test's. What it returns is the exit status.
    PtyTerminal(const std::function<int()>& child, int columns, int rows, int pixel_width = 0, int pixel_height = 0);
    ~PtyTerminal();  // kills and reaps a program still running
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Reads what the program writes until `done` holds of all read so far, or `limit` passes.
    bool read_until(const std::function<bool(const std::string&)>& done,
                    std::chrono::milliseconds limit = patience);
    // Reads whatever comes for `length`: the terminal's own delay, as a slow terminal takes its
    // time to answer; never a wait for what the program does.
    void read_for(std::chrono::milliseconds length);
    // Reads until the program's side of the terminal is closed and all it wrote has been read
    // (the program has ended); false when that has not come by `limit`.
    bool read_to_end(std::chrono::milliseconds limit = patience);
    // Reads until nothing has come for `quiet` while the program slept (it has written all it
    // had to), or until `limit` passes; false then.
    bool read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit = patience);
    // Everything the program wrote so far.
    const std::string& output() const { return output_; }
    // Sends bytes as the terminal would: typed keys, or answers to the program's queries.
    void type(const std::string& bytes);
    // The program's process.
    pid_t pid() const { return pid_; }
    // The terminal holds all the program's output it can: a write of the program's would block.
    bool output_full() const;
    // Changes the terminal's size, as a terminal does when its window is resized (the program
    // gets SIGWINCH).
    void resize(int columns, int rows, int pixel_width = 0, int pixel_height = 0);
    // Sends the program `signal_number`.
    void signal(int signal_number);
    // The exit status (128 + signal), or nullopt while the program still runs after `limit`.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = patience);

private:
    // Runs `in_child`, which ends its process, in a child on a new pseudo-terminal of that size.
    void start(int columns, int rows, int pixel_width, int pixel_height, const std::function<void()>& in_child);
    void read_some(int timeout_ms);
    bool program_sleeps() const;

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    std::optional<int> status_;
};

}  // namespace quillwork::testing
