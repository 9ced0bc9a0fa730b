// Lines, boxes and points with real clipping: a line is cut to the steps of its full
// Bresenham path that fall on the screen, so a far-off end point costs nothing extra and the
// visible pixels are exactly those the unclipped line would set.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "machine.h"
#include "pacing.h"
#include "quillwork/numbers.h"
#include "quillwork/screen.h"
#include "raster_ops.h"
#include "screen_ops.h"

namespace quillwork {

namespace {

using Wide = __int128;

Wide floor_div(Wide a, Wide b) {  // b > 0
    Wide q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

Wide ceil_div(Wide a, Wide b) { return -floor_div(-a, b); }

struct StepRange {
    long long first;
    long long last;
    bool empty() const { return first > last; }
    void keep(Wide lo, Wide hi) {
        first = static_cast<long long>(std::max<Wide>(first, lo));
        last = static_cast<long long>(std::min<Wide>(last, hi));
    }
};

// Steps i of a path whose coordinate is start + sign·offset(i) that keep it in [low, high],
// for offset(i) = i (the major axis) or the rounded minor offset floor((2·i·rise + run) / 2·run).
void keep_major(StepRange& range, long long start, int sign, long long low, long long high) {
    if (sign > 0)
        range.keep(low - start, high - start);
    else
        range.keep(start - high, start - low);
}

void keep_minor(StepRange& range, long long start, int sign, long long rise, long long run, long long low,
                long long high) {
    const Wide lowest = sign > 0 ? low - start : start - high;   // smallest offset allowed
    const Wide highest = sign > 0 ? high - start : start - low;  // largest offset allowed
    if (rise == 0) {
        if (lowest > 0 || highest < 0) range.keep(1, 0);
        return;
    }
    range.keep(ceil_div((2 * lowest - 1) * run, 2 * static_cast<Wide>(rise)),
               ceil_div((2 * highest + 1) * run, 2 * static_cast<Wide>(rise)) - 1);
}

}  // namespace

void raster_line(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour) {
    const long long right = screen.pixel_width() - 1;
    const long long bottom = plane_height - 1;
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const long long run = x_major ? std::llabs(dx) : std::llabs(dy);
    const long long rise = x_major ? std::llabs(dy) : std::llabs(dx);
    const int major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int minor_sign = (x_major ? dy : dx) < 0 ? -1 : 1;
    const long long major_start = x_major ? x1 : y1;
    const long long minor_start = x_major ? y1 : x1;

    if (run == 0) {
        if (x1 >= 0 && x1 <= right && y1 >= 0 && y1 <= bottom) screen.row(static_cast<int>(y1))[x1] = colour;
        ++screen.version;
        return;
    }
    StepRange steps{0, run};
    keep_major(steps, major_start, major_sign, 0, x_major ? right : bottom);
    keep_minor(steps, minor_start, minor_sign, rise, run, 0, x_major ? bottom : right);
    if (steps.empty()) return;
    ++screen.version;

    const long long twice_run = 2 * run;
    const Wide start_numerator = 2 * static_cast<Wide>(steps.first) * rise + run;
    long long minor = minor_start + minor_sign * static_cast<long long>(start_numerator / twice_run);
    long long remainder = static_cast<long long>(start_numerator % twice_run);
    long long major = major_start + major_sign * steps.first;
    const long long count = steps.last - steps.first + 1;

    if (rise == 0 && x_major) {  // horizontal: one run of bytes
        const long long left = major_sign > 0 ? major : major - count + 1;
        std::memset(screen.row(static_cast<int>(minor)) + left, colour, static_cast<std::size_t>(count));
        return;
    }
    long long index = x_major ? minor * plane_width + major : major * plane_width + minor;
    const long long major_stride = x_major ? major_sign : major_sign * plane_width;
    const long long minor_stride = x_major ? minor_sign * plane_width : minor_sign;
    std::uint8_t* const pixels = screen.pixels.data();
    for (long long i = 0; i < count; ++i) {
        pixels[index] = colour;
        index += major_stride;
        remainder += 2 * rise;
        if (remainder >= twice_run) {
            remainder -= twice_run;
            index += minor_stride;
        }
    }
}

void raster_rectangle(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour) {
    const long long left = std::max(std::min(x1, x2), 0LL);
    const long long right = std::min(std::max(x1, x2), static_cast<long long>(screen.pixel_width() - 1));
    const long long top = std::max(std::min(y1, y2), 0LL);
    const long long bottom = std::min(std::max(y1, y2), static_cast<long long>(plane_height - 1));
    if (left > right || top > bottom) return;
    for (long long y = top; y <= bottom; ++y)
        std::memset(screen.row(static_cast<int>(y)) + left, colour, static_cast<std::size_t>(right - left + 1));
    ++screen.version;
}

namespace {

long long pixels_between(float a, float b) { return std::llabs(static_cast<long long>(whole_number(a)) - whole_number(b)) + 1; }

}  // namespace

void draw_line(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    m.spend(cost::line + cost::pixel * std::min(std::max(pixels_between(x1, x2), pixels_between(y1, y2)), 1000LL));
    raster_line(m.screen, whole_number(x1), whole_number(y1), whole_number(x2), whole_number(y2), c);
}

void draw_box(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    const long long left = whole_number(x1), top = whole_number(y1);
    const long long right = whole_number(x2), bottom = whole_number(y2);
    m.spend(cost::box + cost::pixel * 2 * std::min(pixels_between(x1, x2) + pixels_between(y1, y2), 2000LL));
    raster_rectangle(m.screen, left, top, right, top, c);
    raster_rectangle(m.screen, left, bottom, right, bottom, c);
    raster_rectangle(m.screen, left, top, left, bottom, c);
    raster_rectangle(m.screen, right, top, right, bottom, c);
}

void fill_box(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    m.spend(cost::filled_box +
            cost::pixel * std::min(pixels_between(x1, x2) * pixels_between(y1, y2), 128000LL));
    raster_rectangle(m.screen, whole_number(x1), whole_number(y1), whole_number(x2), whole_number(y2), c);
}

void plot_point(float x, float y, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    m.spend(cost::point);
    const int px = whole_number(x), py = whole_number(y);
    if (px < 0 || px >= m.screen.pixel_width() || py < 0 || py >= plane_height) return;
    std::uint8_t& pixel = m.screen.row(py)[px];
    if (pixel != c) {
        pixel = c;
        ++m.screen.version;
    }
}

float read_point(float x, float y) {
    Machine& m = machine();
    require_graphics(m.screen);
    m.spend(cost::point);
    const int px = whole_number(x), py = whole_number(y);
    if (px < 0 || px >= m.screen.pixel_width() || py < 0 || py >= plane_height) return -1;
    return m.screen.pixel(px, py);
}

}  // namespace quillwork
