// Frame pacing of the interactive back-ends: a frame is presented at most once per refresh,
// on the refresh's cadence, and never in a burst to catch up.
#include "frame_pacer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame_stats.h"
#include "quillwork/shown_name.h"

namespace quillwork {

FramePacer::FramePacer(std::string stats_path) : stats_path_(std::move(stats_path)) { set_refresh_rate(0); }

void FramePacer::set_refresh_rate(int hz) {
    period_ = std::chrono::duration_cast<RealClock::duration>(std::chrono::duration<double>(1.0 / (hz > 0 ? hz : 60)));
}

void FramePacer::presented(RealClock::time_point now) {
    ++frames_;
    // Frames keep to the refresh's cadence, so a wake-up a little late costs no frame; one
    // that fell a whole refresh behind starts the cadence afresh rather than catching up.
    next_frame_ += period_;
    if (next_frame_ <= now) next_frame_ = now + period_;
}

void FramePacer::write_stats(const std::vector<std::pair<std::string, std::string>>& more) const {
    if (stats_path_.empty()) return;
    char first_lines[frame_stats_size];
    const std::size_t length = frame_stats_text(
        first_lines, frames_, std::chrono::duration_cast<std::chrono::nanoseconds>(RealClock::now() - started_).count());
    std::FILE* file = std::fopen(stats_path_.c_str(), "w");
    if (file != nullptr) {
        std::fwrite(first_lines, 1, length, file);
        for (const auto& [name, value] : more) std::fprintf(file, "%s %s\n", name.c_str(), value.c_str());
        if (std::fclose(file) == 0) return;
    }
    std::fprintf(stderr, "cannot write the frame statistics %s: %s\n", shown_name(stats_path_).c_str(), std::strerror(errno));
}

}  // namespace quillwork
