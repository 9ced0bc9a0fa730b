// The raster work behind the drawing services, on whole pixel coordinates (any range; the
// screen clips). Benchmarks and the fill call these directly.
#pragma once

#include <cstdint>

#include "screen_state.h"

namespace quillwork {

// Every pixel of the line between the two points, both ends included, that lies on the screen.
void raster_line(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour);

// Every pixel of the rectangle with these opposite corners that lies on the screen.
void raster_rectangle(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour);

}  // namespace quillwork
