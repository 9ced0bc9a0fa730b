// The signals that end a program in a window the usual way from outside it: SIGINT (Ctrl+C in
// the terminal it was started from), SIGTERM and SIGHUP (that terminal gone). While an
// EndingSignals lives and the frame statistics are wanted (QUILLWORK_STATS), each first writes
// them and then ends the program as it would have, by the same signal; one that is ignored when
// it begins (SIGHUP under nohup) stays ignored. Without statistics the signals are left alone.
#pragma once

#include "shared/signal_stats.h"

namespace quillwork {

class EndingSignals {
public:
    explicit EndingSignals(const SignalStats& stats);
    ~EndingSignals();  // the handlers the program had before
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
};

}  // namespace quillwork
