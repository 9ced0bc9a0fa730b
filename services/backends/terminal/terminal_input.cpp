// Reading the terminal. Standard input is non-blocking for a read while raw (VMIN and VTIME are
// 0), so a read that finds nothing returns at once; it is read only when poll says bytes wait.
#include "terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr auto lone_escape_wait = 50ms;  // an Esc with nothing after it for this long is the Esc key

}  // namespace

void TerminalInput::feed(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += terminal_input_piece)
        feed_piece(bytes.substr(at, terminal_input_piece), RealClock::now());
}

void TerminalInput::feed_piece(std::string_view bytes, RealClock::time_point now) {
    decoder_.feed(bytes, keys_);
    last_byte_ = now;
    if (!keys_.empty()) take_(keys_);
    keys_.clear();
}

void TerminalInput::read() {
    for (std::size_t total = 0; total < terminal_input_per_look;) {
        // Only what waits: a terminal given back for a stop that did not come (no job control)
        // is no longer raw, and a read of it would block, past any signal.
        pollfd input{0, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0) break;
        const ssize_t got = ::read(0, piece_.get(), terminal_input_piece);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        feed_piece(std::string_view(piece_.get(), static_cast<std::size_t>(got)), RealClock::now());
        total += static_cast<std::size_t>(got);
    }
    if (decoder_.waiting() && RealClock::now() >= next_flush()) {
        decoder_.flush(keys_);
        if (!keys_.empty()) take_(keys_);
        keys_.clear();
    }
}

RealClock::time_point TerminalInput::next_flush() const {
    return decoder_.waiting() ? last_byte_ + lone_escape_wait : RealClock::time_point::max();
}

}  // namespace quillwork
