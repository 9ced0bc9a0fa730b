// Writing frames to the terminal without blocking. A terminal's own queue is seen where the
// driver tells it (TIOCOUTQ; a pseudo-terminal always says 0, and then a write that would
// block is the sign that it has not drained).
#include "terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "write_fully.h"

namespace quillwork {

namespace {

constexpr int drained_enough = 1024;  // bytes still queued in the terminal's driver that a new frame may follow
constexpr std::string_view cancel = "\x18";  // CAN: ends any sequence under way

}  // namespace

TerminalOutput::TerminalOutput() {
    const int own = ::open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own >= 0 && ::isatty(own)) {
        fd_ = own;
        own_fd_ = true;
    } else if (own >= 0) {
        ::close(own);
    }
}

TerminalOutput::~TerminalOutput() {
    if (own_fd_) ::close(fd_);
}

bool TerminalOutput::ready() const {
    if (!pending_.empty()) return false;
    int queued = 0;
    return ::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= drained_enough;
}

void TerminalOutput::send(std::string_view frame) {
    pending_.append(frame);
    pump();
}

void TerminalOutput::pump() {
    if (!own_fd_) {
        write_fully(fd_, pending_);  // a failed write is let go: the terminal is where it would be said
        pending_.clear();
        return;
    }
    std::size_t at = 0;
    while (at < pending_.size()) {
        const ssize_t written = ::write(fd_, pending_.data() + at, pending_.size() - at);
        if (written > 0) {
            at += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            break;
        } else {
            at = pending_.size();  // the terminal is gone: nothing more can be shown
        }
    }
    pending_.erase(0, at);
    cut_ = !pending_.empty() && (cut_ || at > 0);
}

bool TerminalOutput::abandon() {
    pollfd room{fd_, POLLOUT, 0};
    const bool behind = ::poll(&room, 1, 0) == 0;  // the driver is full: the terminal has not drained
    if (pending_.empty() && !behind) return false;
    if (cut_ || behind) {
        // What the driver still holds goes too, so the bytes that follow need not wait for a
        // slow link to carry it; the CAN ends the sequence that was cut short.
        ::tcflush(fd_, TCOFLUSH);
        write_fully(1, cancel);  // standard output blocks: the CAN follows whatever went before it
    }
    pending_.clear();
    cut_ = false;
    return true;
}

}  // namespace quillwork
