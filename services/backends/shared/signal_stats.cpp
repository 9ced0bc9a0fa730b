// The record is published in steps a handler can see at any moment: the size of the path or of
// the lines is 0 while their bytes change, and then they are left out. Its parts are lock-free
// atomics, as the handler may run on any of the program's threads (the sound's among them).
#include "signal_stats.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "frame_stats.h"
#include "write_fully.h"

namespace quillwork {

namespace {

char stats_path[4096];
std::atomic<std::size_t> stats_path_size{0};
std::atomic<RealClock::rep> stats_started{0};
std::atomic<std::uint64_t> stats_frames{0};
char stats_more[128];
std::atomic<std::size_t> stats_more_size{0};

static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free &&
              std::atomic<RealClock::rep>::is_always_lock_free);

}  // namespace

SignalStats::SignalStats(const std::string& path, RealClock::time_point started)
    : wanted_(!path.empty() && path.size() < sizeof stats_path) {
    stats_path_size = 0;
    stats_more_size = 0;
    stats_frames = 0;
    if (!wanted_) return;
    std::memcpy(stats_path, path.c_str(), path.size() + 1);
    stats_started = started.time_since_epoch().count();
    stats_path_size = path.size();
}

SignalStats::~SignalStats() { stats_path_size = 0; }

void SignalStats::update(std::uint64_t frames, std::string_view more_lines) {
    if (!wanted_) return;
    stats_frames = frames;
    stats_more_size = 0;
    if (more_lines.empty() || more_lines.size() > sizeof stats_more) return;
    std::memcpy(stats_more, more_lines.data(), more_lines.size());
    stats_more_size = more_lines.size();
}

void write_signal_stats() {
    if (stats_path_size == 0) return;
    const int fd = ::open(stats_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const RealClock::time_point started{RealClock::duration(stats_started.load())};
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(RealClock::now() - started).count();
    char first_lines[frame_stats_size];
    write_fully(fd, std::string_view(first_lines, frame_stats_text(first_lines, stats_frames.load(), nanoseconds)));
    write_fully(fd, std::string_view(stats_more, stats_more_size.load()));
    ::close(fd);
}

}  // namespace quillwork
