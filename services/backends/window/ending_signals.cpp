// The handler runs on whichever thread the signal reaches (the sound's among them) and uses
// only async-signal-safe calls. Each handler is reset as it starts, so the signal raised again
// takes its default action: the program ends with the status a shell reports as 128 + N.
#include "ending_signals.h"

#include <csignal>
#include <iterator>


namespace quillwork {

namespace {

constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM};
struct sigaction previous_action[std::size(ending_signals)];
bool handled[std::size(ending_signals)];

void on_ending_signal(int signal_number) {
    write_signal_stats();
    ::raise(signal_number);  // pending until this returns, then it ends the program
}

}  // namespace

EndingSignals::EndingSignals(const SignalStats& stats) {
    if (!stats.wanted()) return;
    struct sigaction ending{};
    ending.sa_handler = on_ending_signal;
    ending.sa_flags = SA_RESETHAND;
    sigemptyset(&ending.sa_mask);
    for (const int signal_number : ending_signals) sigaddset(&ending.sa_mask, signal_number);  // one writes at a time
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        struct sigaction current{};
        handled[i] = ::sigaction(ending_signals[i], nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
                     ::sigaction(ending_signals[i], &ending, &previous_action[i]) == 0;
    }
}

EndingSignals::~EndingSignals() {
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        if (handled[i]) ::sigaction(ending_signals[i], &previous_action[i], nullptr);
        handled[i] = false;
    }
}

}  // namespace quillwork
