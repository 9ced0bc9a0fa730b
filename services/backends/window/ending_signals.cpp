// SDL's wait cannot watch a descriptor of ours, and nothing SDL does is safe in a signal
// handler; so a thread watches the machine's wake descriptor and, once it is readable, pushes an
// event (SDL_PushEvent may be called from any thread), which ends SDL's wait. The event means
// nothing to the display: the wait's loop then sees the signal noted.
#include "ending_signals.h"

#include <SDL2/SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "backend.h"

namespace quillwork {

EndingSignals::EndingSignals(const SignalStats& stats) {
    if (stats.wanted()) set_signal_fallback(write_signal_stats);
    const int wake_fd = ending_signal_wake_fd();
    if (wake_fd < 0) return;
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_fd_ < 0) return;
    waker_ = std::thread([wake_fd, stop_fd = stop_fd_] {
        pollfd watched[] = {{wake_fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
        while (::poll(watched, 2, -1) < 0) {
        }
        if ((watched[0].revents & POLLIN) == 0) return;
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
}

EndingSignals::~EndingSignals() {
    set_signal_fallback(nullptr);
    if (waker_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(stop_fd_, &one, sizeof one);
        waker_.join();
    }
    if (stop_fd_ >= 0) ::close(stop_fd_);
}

}  // namespace quillwork
