// The drawing services: lines, boxes and points with real clipping (the line's own pixels are
// in raster_line.cpp), their colours and their emulated cost.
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

// Draws lines, outlined and filled boxes and single points on the screen's pixels, and reads
// points back. Each service first requires a graphics mode, then charges its cost, then touches
// pixels; the drawing ones settle the colour before the charge, so a rejected mode or colour costs
// nothing. Boxes go through the clipping rectangle fill, which takes corners in either order, and
// lines through raster_line. Changes to the picture are signalled by raising the screen's version.
void raster_rectangle(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour) {
    const long long left = std::max(std::min(x1, x2), 0LL);
    const long long right = std::min(std::max(x1, x2), static_cast<long long>(screen.pixel_width() - 1));
    const long long top = std::max(std::min(y1, y2), 0LL);
    const long long bottom = std::min(std::max(y1, y2), static_cast<long long>(plane_height - 1));
    // A rectangle wholly off one side ends up reversed: x from 700 to 800 on a 640-wide screen
    // gives left 700, right 639. Going on would turn a negative length into a huge memset size.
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
    // Both ends count, so 3 to 7 is 5 pixels and equal ends are 1.
    long long across() const { return std::llabs(x2 - x1) + 1; }
    long long down() const { return std::llabs(y2 - y1) + 1; }
};

}  // namespace

void draw_line(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    const Corners ends(x1, y1, x2, y2);
    // Charged on the unclipped length of the longer axis, at most 1000 pixels, so off-screen parts
    // cost too.
    m.spend(cost::line + cost::pixel * std::min(std::max(ends.across(), ends.down()), 1000LL));
    raster_line(m.screen, ends.x1, ends.y1, ends.x2, ends.y2, c);
}

void draw_box(float x1, float y1, float x2, float y2, std::optional<float> colour) {
    Machine& m = machine();
    require_graphics(m.screen);
    const std::uint8_t c = drawing_colour(m.screen, colour);
    const Corners box(x1, y1, x2, y2);
    m.spend(cost::box + cost::pixel * 2 * std::min(box.across() + box.down(), 2000LL));
    // Each side is a rectangle one pixel thick, clipped by itself, so a side off the screen is not
    // drawn along the screen's edge.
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
    // The cap is 640 × 200, the whole plane.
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
    // Setting a pixel to the colour it already has leaves the version alone.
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
    // Off the screen is no error: -1 cannot be mistaken for a colour.
    if (px < 0 || px >= m.screen.pixel_width() || py < 0 || py >= plane_height) return -1;
    return m.screen.pixel(px, py);
}

}  // namespace quillwork
