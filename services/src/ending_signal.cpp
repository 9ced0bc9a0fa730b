// The handler only notes the signal and writes a byte to the wake pipe (both async-signal-safe);
// everything else happens on the machine's thread. It may run on any of the program's threads
// (the sound's among them), so the note is a lock-free atomic.
#include "ending_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>

#include "backend.h"

namespace quillwork {

namespace {

constexpr int watched_signals[] = {SIGHUP, SIGINT, SIGTERM};
struct sigaction previous_action[std::size(watched_signals)];
bool handled[std::size(watched_signals)];
std::atomic<int> noted{0};
std::atomic<SignalFallback> fallback{nullptr};
int wake_pipe[2] = {-1, -1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<SignalFallback>::is_always_lock_free);

void end_by_default_action(int signal_number) {
    struct sigaction default_action{};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    ::raise(signal_number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);  // in a handler the signal is blocked till now
}

#ifndef __EMSCRIPTEN__  // the browser sends a program no signals
void on_ending_signal(int signal_number) {
    const int saved_errno = errno;
    int none = 0;
    if (!noted.compare_exchange_strong(none, signal_number)) {  // the second: the program ends now
        if (const SignalFallback give_back = fallback.load()) give_back();
        end_by_default_action(signal_number);
    }
    if (wake_pipe[1] >= 0) [[maybe_unused]] const ssize_t ignored = ::write(wake_pipe[1], "", 1);
    errno = saved_errno;
}
#endif

}  // namespace

int ending_signal_noted() { return noted.load(std::memory_order_relaxed); }

void throw_if_ending_signal() {
    if (const int signal_number = ending_signal_noted()) throw EndedBySignal{signal_number};
}

int ending_signal_wake_fd() { return wake_pipe[0]; }

void set_signal_fallback(SignalFallback give_back) { fallback = give_back; }

EndingSignalWatch::EndingSignalWatch() {
    noted = 0;
#ifndef __EMSCRIPTEN__
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction ending{};
    ending.sa_handler = on_ending_signal;
    ending.sa_flags = SA_RESTART;  // other calls go on as they would have; the waits wake by the pipe
    sigemptyset(&ending.sa_mask);
    for (const int signal_number : watched_signals) sigaddset(&ending.sa_mask, signal_number);  // one at a time
    for (std::size_t i = 0; i < std::size(watched_signals); ++i) {
        struct sigaction current{};
        handled[i] = ::sigaction(watched_signals[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
                     ::sigaction(watched_signals[i], &ending, &previous_action[i]) == 0;
    }
#endif
}

EndingSignalWatch::~EndingSignalWatch() {
    for (std::size_t i = 0; i < std::size(watched_signals); ++i) {
        if (handled[i]) ::sigaction(watched_signals[i], &previous_action[i], nullptr);
        handled[i] = false;
    }
    fallback = nullptr;
    for (int& end : wake_pipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

void EndingSignalWatch::end_by_noted_signal() {
    const int signal_number = noted.exchange(0);
    if (signal_number == 0) return;
    std::fflush(nullptr);
    end_by_default_action(signal_number);
}

}  // namespace quillwork
