// The frames written to the terminal, paced by what the terminal drains: a frame goes out
// without blocking the program, and the next is made only once the last has gone whole, so on
// a slow link (SSH at 1 Mbit/s) frames are dropped, never queued, and the keys are still read
// while a large picture goes out.
#pragma once

#include <string>
#include <string_view>

namespace quillwork {

class TerminalOutput {
public:
    // Writes through a description of standard output's terminal of its own, which never
    // blocks (the shell's, shared with standard error, stays as it was); standard output
    // itself, blocking, when the terminal cannot be opened again.
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // The last frame has gone out whole and the terminal holds little of it: a new one may go.
    bool ready() const;
    // Bytes of a frame still to go out (a frame sent while one is pending waits behind it).
    bool pending() const { return !pending_.empty(); }
    // Sends a frame: as much as the terminal takes now, the rest as it drains.
    void send(std::string_view frame);
    // Sends more of what is pending, as much as the terminal takes now.
    void pump();
    // Drops what is pending, and what the terminal's driver holds when it is full, so what is
    // written next comes at once; a sequence cut short is cancelled. True when bytes were
    // dropped: the terminal then shows part of a frame.
    bool abandon();
    // The descriptor to poll for room (POLLOUT) while bytes are pending.
    int fd() const { return fd_; }

private:
    int fd_ = 1;
    bool own_fd_ = false;
    bool cut_ = false;  // part of the pending frame went out already
    std::string pending_;
};

}  // namespace quillwork
