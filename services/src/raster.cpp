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

// Coordinates are held within ±2^30 (whole_number already saturates at ±10^9), which keeps
// every product below of two coordinate differences inside 64 bits.
constexpr long long coordinate_limit = 1LL << 30;

long long floor_div(long long a, long long b) {  // b > 0
    long long q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

// a / b and a % b for a >= 0, b > 0. Lines on and near the screen have numbers that fit in
// 32 bits, whose division takes a fraction of the time of a 64-bit one on many processors.
struct Division {
    long long quotient;
    long long remainder;
};

Division divide(long long a, long long b) {
    if (a <= 0xFFFFFFFFLL && b <= 0xFFFFFFFFLL) {
        const auto small_a = static_cast<std::uint32_t>(a), small_b = static_cast<std::uint32_t>(b);
        return {small_a / small_b, small_a % small_b};
    }
    return {a / b, a % b};
}

struct StepRange {
    long long first;
    long long last;
    bool empty() const { return first > last; }
    void keep(long long lo, long long hi) {
        first = std::max(first, lo);
        last = std::min(last, hi);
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
    const long long lowest = sign > 0 ? low - start : start - high;   // smallest offset allowed
    const long long highest = sign > 0 ? high - start : start - low;  // largest offset allowed
    if (rise == 0) {
        if (lowest > 0 || highest < 0) range.keep(1, 0);
        return;
    }
    range.keep(ceil_div((2 * lowest - 1) * run, 2 * rise), ceil_div((2 * highest + 1) * run, 2 * rise) - 1);
}

// Sets n pixels from `index` on, `stride` apart (±1 along a row, ±640 down a column).
void set_run(std::uint8_t* pixels, long long index, long long n, long long stride, std::uint8_t colour) {
    if (stride == 1 || stride == -1) {
        std::uint8_t* first = pixels + (stride > 0 ? index : index - n + 1);
        if (n > 16) {
            std::memset(first, colour, static_cast<std::size_t>(n));
        } else {
            for (long long i = 0; i < n; ++i) first[i] = colour;
        }
        return;
    }
    for (long long i = 0; i < n; ++i, index += stride) pixels[index] = colour;
}

}  // namespace

void raster_line(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour) {
    x1 = std::clamp(x1, -coordinate_limit, coordinate_limit);
    y1 = std::clamp(y1, -coordinate_limit, coordinate_limit);
    x2 = std::clamp(x2, -coordinate_limit, coordinate_limit);
    y2 = std::clamp(y2, -coordinate_limit, coordinate_limit);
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
    const auto on_screen = [&](long long x, long long y) { return x >= 0 && x <= right && y >= 0 && y <= bottom; };
    if (!on_screen(x1, y1) || !on_screen(x2, y2)) {
        keep_major(steps, major_start, major_sign, 0, x_major ? right : bottom);
        keep_minor(steps, minor_start, minor_sign, rise, run, 0, x_major ? bottom : right);
        if (steps.empty()) return;
    }
    ++screen.version;

    const long long twice_run = 2 * run;
    const long long twice_rise = 2 * rise;
    const Division start = divide(steps.first * twice_rise + run, twice_run);
    const long long minor = minor_start + minor_sign * start.quotient;
    long long remainder = start.remainder;
    const long long major = major_start + major_sign * steps.first;
    const long long count = steps.last - steps.first + 1;

    // The visible steps as slices: runs of pixels that share one minor coordinate. Along a
    // line every slice but the first and the last has q or q + 1 pixels, so the slices are
    // stepped with additions only (run-slice Bresenham).
    long long index = x_major ? minor * plane_width + major : major * plane_width + minor;
    const long long major_stride = x_major ? major_sign : major_sign * plane_width;
    const long long minor_stride = x_major ? minor_sign * plane_width : minor_sign;
    std::uint8_t* const pixels = screen.pixels.data();
    if (rise == 0) {  // level or upright: one slice
        set_run(pixels, index, count, major_stride, colour);
        return;
    }
    const Division slices = divide(twice_run, twice_rise);
    const long long whole = slices.quotient;
    const long long part = slices.remainder;
    const Division first = divide(twice_run - remainder, twice_rise);
    long long slice = first.quotient + (first.remainder != 0 ? 1 : 0);  // the first, maybe cut by clipping
    long long left = count;
    const auto next_slice = [&](long long drawn) {
        index += drawn * major_stride + minor_stride;
        remainder += slice * twice_rise - twice_run;
        slice = whole + (remainder < part ? 1 : 0);
    };
    long long n = std::min(slice, left);
    set_run(pixels, index, n, major_stride, colour);
    left -= n;
    if (left == 0) return;
    next_slice(n);
    // Whole slices, `whole` pixels or one more: the same store loop every time, then the last
    // pixel again or one further, and the next slice's state by adding one of two steps, so
    // nothing waits on a multiplication or a hard-to-guess branch.
    const long long index_step = whole * major_stride + minor_stride;
    const long long remainder_step = whole * twice_rise - twice_run;
    while (left > whole + 1) {
        const long long extra = -(slice - whole);  // all ones for a slice of whole + 1
        for (long long i = 0; i < whole; ++i) pixels[index + i * major_stride] = colour;
        pixels[index + (whole - 1) * major_stride + (extra & major_stride)] = colour;
        left -= slice;
        index += index_step + (extra & major_stride);
        remainder += remainder_step + (extra & twice_rise);
        slice = whole + (remainder < part ? 1 : 0);
    }
    while (true) {  // the last slices, maybe cut by clipping
        n = std::min(slice, left);
        set_run(pixels, index, n, major_stride, colour);
        left -= n;
        if (left == 0) return;
        next_slice(n);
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

// A rectangle or line's corners made whole once, with the number of pixels along each side.
struct Corners {
    long long x1, y1, x2, y2;
    Corners(float a, float b, float c, float d)
        : x1(whole_number(a)), y1(whole_number(b)), x2(whole_number(c)), y2(whole_number(d)) {}
    long long across() const { return std::llabs(x2 - x1) + 1; }
    long long down() const { return std::llabs(y2 - y1) + 1; }
};

}  // namespace

void draw_line(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    const Corners ends(x1, y1, x2, y2);
    m.spend(cost::line + cost::pixel * std::min(std::max(ends.across(), ends.down()), 1000LL));
    raster_line(m.screen, ends.x1, ends.y1, ends.x2, ends.y2, c);
}

void draw_box(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    const Corners box(x1, y1, x2, y2);
    m.spend(cost::box + cost::pixel * 2 * std::min(box.across() + box.down(), 2000LL));
    raster_rectangle(m.screen, box.x1, box.y1, box.x2, box.y1, c);
    raster_rectangle(m.screen, box.x1, box.y2, box.x2, box.y2, c);
    raster_rectangle(m.screen, box.x1, box.y1, box.x1, box.y2, c);
    raster_rectangle(m.screen, box.x2, box.y1, box.x2, box.y2, c);
}

void fill_box(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    const Corners box(x1, y1, x2, y2);
    m.spend(cost::filled_box + cost::pixel * std::min(box.across() * box.down(), 128000LL));
    raster_rectangle(m.screen, box.x1, box.y1, box.x2, box.y2, c);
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
