// The frame statistics' first lines (QUILLWORK_STATS), formatted into a caller's buffer without
// allocating or locale, so a signal handler can write them as the normal end does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillwork {

// Room enough for frame_stats_text's lines.
inline constexpr std::size_t frame_stats_size = 128;

// "frames N\nseconds S.SSS\nframes_per_second F.FF\n" for `frames` in `nanoseconds` (rounded to
// the nearest), into `out` (frame_stats_size bytes); returns the length.
std::size_t frame_stats_text(char* out, std::uint64_t frames, std::int64_t nanoseconds);

}  // namespace quillwork
