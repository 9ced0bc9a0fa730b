// When an interactive back-end may present the next frame: at most once per display refresh.
// It also counts the frames presented, for QUILLWORK_STATS.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"

namespace quillwork {

class FramePacer {
public:
    // `stats_path`: where finish() writes the frame count (QUILLWORK_STATS); empty: nowhere.
    explicit FramePacer(std::string stats_path);

    // The display's refresh rate in Hz; 0 or less (unknown) counts as 60.
    void set_refresh_rate(int hz);
    bool due(RealClock::time_point now) const { return now >= next_frame_; }
    RealClock::time_point next_frame() const { return next_frame_; }
    // A frame was presented at `now`: the next one is due at the next refresh of the cadence.
    void presented(RealClock::time_point now);
    std::uint64_t frames() const { return frames_; }
    RealClock::time_point started() const { return started_; }
    const std::string& stats_path() const { return stats_path_; }

    // Writes "frames N", "seconds S" and "frames_per_second F" lines to the stats path, if set,
    // and then a "NAME VALUE" line for each of `more`.
    void write_stats(const std::vector<std::pair<std::string, std::string>>& more = {}) const;

private:
    std::string stats_path_;
    RealClock::time_point started_ = RealClock::now();
    RealClock::duration period_;
    RealClock::time_point next_frame_{};
    std::uint64_t frames_ = 0;
};

}  // namespace quillwork
