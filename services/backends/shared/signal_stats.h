// QUILLWORK_STATS when a signal ends the program at once, from its handler (on the terminal any
// ending signal but the three that end the run, SIGINT, SIGTERM and SIGHUP; a second of those
// anywhere). The interactive back-ends keep here what the statistics would say, frame by frame,
// and those handlers write them as the normal end does. A handler reaches nothing but file-scope state, so the record is one at
// file scope: one back-end keeps it at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend.h"

namespace quillwork {

// The record while it lives: the file (empty: none, and a signal writes nothing) and when the
// frames began to be counted. Gone, a signal writes nothing.
class SignalStats {
public:
    SignalStats(const std::string& path, RealClock::time_point started);
    ~SignalStats();
    SignalStats(const SignalStats&) = delete;
    SignalStats& operator=(const SignalStats&) = delete;

    bool wanted() const { return wanted_; }
    // The frames presented so far and the lines after them ("NAME VALUE\n" each, at most 128
    // bytes; longer ones are left out).
    void update(std::uint64_t frames, std::string_view more_lines = {});

private:
    bool wanted_;
};

// Writes the statistics the record holds, if it names a file, with async-signal-safe calls only
// (open, clock_gettime, write, close): for the handlers of the ending signals.
void write_signal_stats();

}  // namespace quillwork
