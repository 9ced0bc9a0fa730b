// The old monitor's 4:3 shape: the 640×200 (or 320×200) plane spread over a 4:3 picture, so a
// 640×200 pixel stands 2.4 times as tall as it is wide, nearest neighbour, as the window shows
// it. Images of the screen at that shape use the same spread as the window.
#pragma once

#include <cstdint>

namespace quillwork {

// The 4:3 picture's size at scale 1, in image pixels.
inline constexpr int monitor_width = 640;
inline constexpr int monitor_height = 480;

// The plane's column (row) that column (row) `at`, 0 to shown - 1, of the spread picture shows,
// for a plane `plane` pixels and a picture `shown` pixels across (down).
constexpr int spread_source(int at, int plane, int shown) {
    return static_cast<int>(std::int64_t{at} * plane / shown);
}

}  // namespace quillwork
