// The window's part in the end by SIGINT, SIGTERM or SIGHUP (the machine's EndingSignalWatch
// notes them and ends the run): a wait on SDL's events wakes when one is noted, and a second
// one, which ends the program at once, writes the frame statistics (QUILLWORK_STATS) first.
#pragma once

#include <thread>

#include "shared/signal_stats.h"

namespace quillwork {

class EndingSignals {
public:
    explicit EndingSignals(const SignalStats& stats);
    ~EndingSignals();  // no more waking, no more fallback
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    int stop_fd_ = -1;
    std::thread waker_;
};

}  // namespace quillwork
