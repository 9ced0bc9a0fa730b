// Lines, boxes and points: clipping to the screen, colours per mode, and the checks of the
// drawing services.
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "machine_fixture.h"
#include "quillwork/screen.h"
#include "raster_ops.h"

namespace quillwork::testing {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of the whole line on an unbounded plane: along the longer axis one pixel a step,
// the other coordinate rounded with halves away from the start; then only those on the screen.
PixelSet reference_line(long long x1, long long y1, long long x2, long long y2, int width) {
    PixelSet pixels;
    const long long dx = x2 - x1, dy = y2 - y1;
    const long long run = std::max(std::llabs(dx), std::llabs(dy));
    for (long long i = 0; i <= run; ++i) {
        const auto along = [&](long long start, long long delta) {
            if (run == 0) return start;
            const long long rise = std::llabs(delta);
            const long long offset = (2 * i * rise + run) / (2 * run);
            return start + (delta < 0 ? -offset : offset);
        };
        const long long x = std::llabs(dx) >= std::llabs(dy) ? x1 + (dx < 0 ? -i : i) : along(x1, dx);
        const long long y = std::llabs(dx) >= std::llabs(dy) ? along(y1, dy) : y1 + (dy < 0 ? -i : i);
        if (x >= 0 && x < width && y >= 0 && y < 200) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return pixels;
}

class Raster : public MachineTest {
protected:
    PixelSet lit() {
        PixelSet pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < screen().pixel_width(); ++x)
                if (screen().pixel(x, y)) pixels.insert({x, y});
        return pixels;
    }
};

TEST_F(Raster, ClippedLinesSetExactlyTheVisiblePixelsOfTheWholeLine) {
    std::mt19937 random(7);
    for (const int mode : {2, 1}) {
        set_screen_mode(static_cast<float>(mode));
        const int width = screen().pixel_width();
        std::uniform_int_distribution<int> across(-100, width + 100), down(-50, 250);
        for (int i = 0; i < 400; ++i) {
            const int x1 = across(random), y1 = down(random), x2 = across(random), y2 = down(random);
            clear_screen();
            draw_line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2), 1);
            ASSERT_EQ(lit(), reference_line(x1, y1, x2, y2, width))
                << "mode " << mode << " line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
        }
    }
}

// A plain Bresenham walk from the first end to the second, one pixel a step on an unbounded
// plane: the error term says when the shorter axis moves on, and a tie moves it (halves away
// from the first end). Only the pixels on the screen are set, on a 640-wide plane.
void reference_bresenham(std::vector<std::uint8_t>& plane, int width, long long x1, long long y1, long long x2,
                         long long y2, std::uint8_t colour) {
    const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    const bool x_major = dx >= dy;
    const long long run = x_major ? dx : dy, rise = x_major ? dy : dx;
    const long long step_x = x2 < x1 ? -1 : 1, step_y = y2 < y1 ? -1 : 1;
    long long x = x1, y = y1;
    long long error = run;  // 2·i·rise + run less 2·run for every move of the shorter axis
    for (long long i = 0; i <= run; ++i) {
        if (x >= 0 && x < width && y >= 0 && y < 200) plane[static_cast<std::size_t>(y * 640 + x)] = colour;
        error += 2 * rise;
        const bool minor_moves = error >= 2 * run;
        if (minor_moves) error -= 2 * run;
        if (x_major) {
            x += step_x;
            if (minor_moves) y += step_y;
        } else {
            y += step_y;
            if (minor_moves) x += step_x;
        }
    }
}

struct LineEnds {
    long long x1, y1, x2, y2;
};

// Random lines of every kind: short ones about the edges (ties, cut first and last slices),
// lines across and beyond the screen, and lines through the screen from ends far outside.
std::vector<LineEnds> lines_of_every_kind(int width, std::mt19937& random) {
    std::vector<LineEnds> lines;
    const auto between = [&](long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(random);
    };
    for (int i = 0; i < 3000; ++i) {  // short, anywhere near the screen
        const long long x = between(-20, width + 20), y = between(-20, 220);
        lines.push_back({x, y, x + between(-40, 40), y + between(-40, 40)});
    }
    for (int i = 0; i < 3000; ++i)  // across the screen and somewhat beyond
        lines.push_back({between(-100, width + 100), between(-50, 250), between(-100, width + 100), between(-50, 250)});
    for (int i = 0; i < 1000; ++i)  // wholly on the screen
        lines.push_back({between(0, width - 1), between(0, 199), between(0, width - 1), between(0, 199)});
    for (const long long reach : {3000LL, 100000LL, 1000000LL}) {  // through a screen point from far ends
        for (int i = 0; i < (reach > 100000 ? 10 : 200); ++i) {
            const long long x = between(0, width - 1), y = between(0, 199);
            const long long far_x = between(-reach, reach), far_y = between(-reach, reach);
            lines.push_back({x - far_x, y - far_y, x + far_x + between(-2, 2), y + far_y + between(-2, 2)});
        }
    }
    return lines;
}

TEST_F(Raster, TheLineLoopSetsWhatAPlainBresenhamWalkSets) {
    std::mt19937 random(16);
    for (const int mode : {1, 2}) {
        set_screen_mode(static_cast<float>(mode));
        const int width = screen().pixel_width();
        std::vector<std::uint8_t> expected(screen().pixels.size(), 0);
        const std::vector<LineEnds> lines = lines_of_every_kind(width, random);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Colours by turns, 0 among them, so lines also erase parts of those before.
            const auto colour = static_cast<std::uint8_t>(mode == 1 ? i % 4 : (i + 1) % 2);
            const LineEnds& line = lines[i];
            raster_line(screen(), line.x1, line.y1, line.x2, line.y2, colour);
            reference_bresenham(expected, width, line.x1, line.y1, line.x2, line.y2, colour);
            if (std::equal(expected.begin(), expected.end(), screen().pixels.begin())) continue;
            const auto wrong = std::mismatch(expected.begin(), expected.end(), screen().pixels.begin());
            const auto at = wrong.first - expected.begin();
            FAIL() << "mode " << mode << " line (" << line.x1 << ", " << line.y1 << ")-(" << line.x2 << ", " << line.y2
                   << ") colour " << int{colour} << ": pixel (" << at % 640 << ", " << at / 640 << ") is "
                   << int{*wrong.second} << ", expected " << int{*wrong.first};
        }
    }
}

TEST_F(Raster, EndPointsNearTheCoordinateLimits) {
    // Too long for a walk step by step: lines whose visible pixels are known exactly, among
    // them a slope of one half whose ties go away from the first end even a billion away.
    set_screen_mode(2);
    const long long billion = 1'000'000'000, beyond = 1LL << 40;  // the latter is held at 2^30
    const auto pixels_where = [](auto wanted) {
        PixelSet pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x)
                if (wanted(x, y)) pixels.insert({x, y});
        return pixels;
    };
    const struct {
        long long x1, y1, x2, y2;
        PixelSet expected;
    } cases[] = {
        {-billion, 100, billion, 100, pixels_where([](int, int y) { return y == 100; })},
        {-beyond, 50, beyond, 50, pixels_where([](int, int y) { return y == 50; })},
        {100, billion, 100, -billion, pixels_where([](int x, int) { return x == 100; })},
        {-billion, -billion, billion, billion, pixels_where([](int x, int y) { return x == y; })},
        {639 + billion, -billion, 639 - billion, billion, pixels_where([](int x, int y) { return x + y == 639; })},
        {-4 * billion / 10, -2 * billion / 10, 4 * billion / 10, 2 * billion / 10,
         pixels_where([](int x, int y) { return y == (x + 1) / 2; })},
        {4 * billion / 10, 2 * billion / 10, -4 * billion / 10, -2 * billion / 10,
         pixels_where([](int x, int y) { return y == x / 2; })},
    };
    for (const auto& c : cases) {
        clear_screen();
        raster_line(screen(), c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(lit(), c.expected) << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
    }
}

TEST_F(Raster, LineEdgeCases) {
    set_screen_mode(1);
    const struct {
        long long x1, y1, x2, y2;
    } cases[] = {
        {310, 100, 321, 100},          // crosses the right edge: x 310..319 only
        {5, 5, 5, 5},                  // one point
        {7, -20, 7, 300},              // upright, through top and bottom
        {300, 199, -40, 199},          // level, backwards off the left edge
        {3, 3, 9, 6},                  // exact halves of the minor step
        {-10, -10, -1, -1},            // wholly outside
        {-1000000, 100, 1000000, 100}, // far off both ends
        {0, 0, 319, 199},              // corner to corner
        {319, 0, 0, 199},              // the other diagonal, drawn backwards
        {-5000, -3000, 5000, 3000},    // steep far-away ends crossing the screen
        {100, -90000, 101, 90000},        // nearly vertical, far beyond top and bottom
    };
    for (const auto& c : cases) {
        clear_screen();
        draw_line(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2), static_cast<float>(c.y2), 3);
        EXPECT_EQ(lit(), reference_line(c.x1, c.y1, c.x2, c.y2, 320))
            << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
    }
    clear_screen();
    draw_line(310, 100, 321, 100, 3);
    PixelSet expected;
    for (int x = 310; x <= 319; ++x) expected.insert({x, 100});
    EXPECT_EQ(lit(), expected);
}

TEST_F(Raster, ColoursFollowTheMode) {
    const struct {
        int mode;
        std::optional<float> colour;
        int drawn;
    } cases[] = {{2, 3, 1}, {2, 1, 1}, {2, 0, 0}, {2, std::nullopt, 1}, {1, 7, 3}, {1, 2, 2},
                 {1, std::nullopt, 3}, {1, 1.5f, 2}, {1, 2.5f, 2}, {2, 0.4f, 0}};
    for (const auto& c : cases) {
        set_screen_mode(static_cast<float>(c.mode));
        fill_box(0, 0, 20, 20, c.mode == 1 ? 1 : 1);
        draw_box(2, 2, 10, 10, c.colour);
        EXPECT_EQ(screen().pixel(2, 2), c.drawn) << "mode " << c.mode << " colour " << c.colour.value_or(-1);
        EXPECT_EQ(read_point(10, 6), c.drawn);
        set_screen_mode(0);
    }
}

TEST_F(Raster, DrawingNeedsAGraphicsModeAndAColourThatIsNotNegative) {
    EXPECT_EQ(error_of([] { draw_line(0, 0, 1, 1, 1); }), 5);
    EXPECT_EQ(error_of([] { plot_point(0, 0, 1); }), 5);
    EXPECT_EQ(error_of([] { read_point(0, 0); }), 5);
    EXPECT_EQ(error_of([] { fill_box(0, 0, 1, 1); }), 5);
    set_screen_mode(2);
    EXPECT_EQ(error_of([] { draw_box(0, 0, 1, 1, -1); }), 5);
    EXPECT_EQ(error_of([] { plot_point(0, 0, -0.4f); }), 0) << "-0.4 rounds to 0";
}

TEST_F(Raster, ABoxIsItsFourEdgesAndAFilledBoxEverythingBetween) {
    set_screen_mode(2);
    draw_box(14, 12, 10, 10, 1);  // corners in any order
    PixelSet outline;
    for (int x = 10; x <= 14; ++x) outline.insert({x, 10}), outline.insert({x, 12});
    outline.insert({10, 11});
    outline.insert({14, 11});
    EXPECT_EQ(lit(), outline);

    clear_screen();
    fill_box(2, 3, 4, 5, 1);
    EXPECT_EQ(lit().size(), 9u);
    EXPECT_EQ(read_point(2, 3), 1);
    EXPECT_EQ(read_point(4, 5), 1);
    EXPECT_EQ(read_point(5, 5), 0);

    clear_screen();
    draw_box(-10, -10, 700, 300, 1);  // every edge off the screen
    EXPECT_TRUE(lit().empty());
    fill_box(630, 190, 900, 900, 1);
    EXPECT_EQ(lit().size(), 100u);
}

TEST_F(Raster, PointsOffTheScreenAreSkippedAndReadAsMinusOne) {
    set_screen_mode(1);
    plot_point(320, 0, 3);
    plot_point(-1, 5, 3);
    plot_point(5, 200, 3);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(read_point(320, 0), -1);
    EXPECT_EQ(read_point(0, -1), -1);
    EXPECT_EQ(read_point(319, 199), 0);
    plot_point(2.5f, 3.5f, 2);
    EXPECT_EQ(read_point(2, 4), 2) << "coordinates round halves to even";
}

}  // namespace
}  // namespace quillwork::testing
