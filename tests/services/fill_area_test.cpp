// The tiled flood fill: the region as the screen showed it before the fill, the tile's layout
// in both graphics modes, and the fill's checks.
#include <cstdint>
#include <deque>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// Checks fill_area against answers worked out separately: fixed geometry for simple shapes and,
// for random walls, the region that region_from finds. Order matters in the random tests: the
// expected region and a copy of the pixels are taken first, then the fill runs, then each pixel is
// compared with the tile's colour inside the region and with the copy outside it. tile_pixel
// decodes a tile for either mode, so tiles may themselves contain the border colour.
const std::string backdrop_tile = "\xC3\x3C\xFF\x3C";

class FillArea : public MachineTest {
protected:
    // The region a fill from (x, y) must reach, found by a plain breadth-first search.
    std::vector<std::vector<bool>> region_from(int x, int y, int border) {
        const int width = screen().pixel_width();
        std::vector<std::vector<bool>> inside(200, std::vector<bool>(static_cast<std::size_t>(width)));
        std::deque<std::pair<int, int>> open{{x, y}};
        while (!open.empty()) {
            const auto [px, py] = open.front();
            open.pop_front();
            // The checks are made when a pixel leaves the queue, so off-screen and repeated
            // neighbours may enter it. The range checks come first because the later ones index
            // with these coordinates. A start on the border leaves the region empty.
            if (px < 0 || px >= width || py < 0 || py >= 200 || inside[py][px] || screen().pixel(px, py) == border) continue;
            inside[py][px] = true;
            // Four neighbours only: a diagonal gap between border pixels does not let the region
            // through.
            open.insert(open.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
        }
        return inside;
    }
};

TEST_F(FillArea, TheBackdropTileRepeatsItsFourRowsAcrossAnEmptyScreen) {
    set_screen_mode(1);
    fill_area(0, 0, backdrop_tile);
    // Two bits make a pixel: 0xC3 is 11 00 00 11, hence 3 0 0 3, and 0x3C is 00 11 11 00, hence 0
    // 3 3 0.
    const int rows[4][4] = {{3, 0, 0, 3}, {0, 3, 3, 0}, {3, 3, 3, 3}, {0, 3, 3, 0}};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(screen().pixel(x, y), rows[y % 4][x % 4]) << x << ", " << y;
}

TEST_F(FillArea, FillsInsideABorderAndLeavesTheRestAlone) {
    set_screen_mode(1);
    draw_box(10, 10, 30, 20, 3);
    plot_point(100, 100, 1);
    fill_area(15, 15, "\x55");  // colour 1 everywhere
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // && binds tighter than ?:, so this reads as the left and right sides, or else the top
            // and bottom.
            const bool on_border = (x == 10 || x == 30) && y >= 10 && y <= 20 ? true : (y == 10 || y == 20) && x >= 10 && x <= 30;
            const bool inside = x > 10 && x < 30 && y > 10 && y < 20;
            const int expected = on_border ? 3 : inside ? 1 : (x == 100 && y == 100 ? 1 : 0);
            ASSERT_EQ(screen().pixel(x, y), expected) << x << ", " << y;
        }
}

TEST_F(FillArea, PixelsTheFillPaintsInTheBorderColourDoNotStopIt) {
    // A corridor one pixel high between two border lines; a tile of pure colour 3 (the
    // border) must still run the whole corridor, judged on the screen before the fill.
    set_screen_mode(1);
    draw_line(0, 50, 319, 50, 3);
    draw_line(0, 52, 319, 52, 3);
    fill_area(5, 51, "\xFF");
    for (int x = 0; x < 320; ++x) EXPECT_EQ(screen().pixel(x, 51), 3) << "x " << x;
    EXPECT_EQ(screen().pixel(5, 53), 0) << "outside the corridor";
}

TEST_F(FillArea, AMazeIsFilledExactlyWhereItIsReachable) {
    std::mt19937 random(11);
    for (const int mode : {1, 2}) {
        set_screen_mode(static_cast<float>(mode));
        const int width = screen().pixel_width();
        std::uniform_int_distribution<int> across(0, width - 1), down(0, 199);
        for (int wall = 0; wall < 150; ++wall) {
            const int x = across(random), y = down(random);
            if (wall % 2)
                draw_line(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x), static_cast<float>(std::min(199, y + 60)));
            else
                draw_line(static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::min(width - 1, x + 120)), static_cast<float>(y));
        }
        // A wall may cross the start, and a fill from a border pixel paints nothing, so the start
        // is cleared.
        plot_point(width / 2, 100, 0);
        const int border = mode == 1 ? 3 : 1;
        const auto expected = region_from(width / 2, 100, border);
        const auto before = screen().pixels;
        fill_area(static_cast<float>(width / 2), 100, mode == 1 ? "\xAA" : "\xFF");  // colour 2 / white
        const int painted = mode == 1 ? 2 : 1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows in the pixel store lie plane_width apart even when the mode shows fewer
                // columns.
                const int was = before[static_cast<std::size_t>(y) * plane_width + x];
                ASSERT_EQ(screen().pixel(x, y), expected[y][x] ? painted : was) << "mode " << mode << " at " << x << ", " << y;
            }
    }
}

// The colour a tile gives pixel (x, y) in this mode.
int tile_pixel(std::string_view tile, int mode, int x, int y) {
    // The tile's bytes repeat down the screen from row 0. For 0x1B (00 01 10 11) at x = 2 in mode
    // 1 the shift is 6 - 4 = 2, giving 6 & 3 = 2; for 0x0F at x = 4 in mode 2 the shift is 3,
    // giving 1.
    const auto byte = static_cast<std::uint8_t>(tile[static_cast<std::size_t>(y) % tile.size()]);
    return mode == 1 ? (byte >> (6 - 2 * (x % 4))) & 3 : (byte >> (7 - x % 8)) & 1;
}

TEST_F(FillArea, SuccessiveFillsEachFindTheirOwnRegion) {
    // One machine fills again and again while walls go up between the fills (some painted by
    // the fills themselves, in the border colour): what one fill leaves behind must never
    // change what the next one finds.
    const std::string tiles[] = {"\x55", "\xAA\x1B", backdrop_tile, "\xFF", std::string("\x00\xE4", 2), "\x0F"};
    std::mt19937 random(23);
    // Mode 1 comes back after mode 2, so a fill is also tried after fills in a mode of another
    // width.
    for (const int mode : {1, 2, 1}) {
        set_screen_mode(static_cast<float>(mode));
        const int width = screen().pixel_width();
        const int border = mode == 1 ? 3 : 1;
        std::uniform_int_distribution<int> across(0, width - 1), down(0, 199);
        for (int fill = 0; fill < 24; ++fill) {
            for (int wall = 0; wall < 6; ++wall) {
                const int x = across(random), y = down(random);
                draw_line(static_cast<float>(x), static_cast<float>(y), static_cast<float>(across(random)),
                          static_cast<float>(y + (wall % 2 ? 40 : 2)), static_cast<float>(border));
            }
            int x = across(random), y = down(random);
            while (screen().pixel(x, y) == border) x = across(random), y = down(random);
            const std::string& tile = tiles[static_cast<std::size_t>(fill) % std::size(tiles)];
            const auto expected = region_from(x, y, border);
            const auto before = screen().pixels;
            fill_area(static_cast<float>(x), static_cast<float>(y), tile);
            for (int py = 0; py < 200; ++py)
                for (int px = 0; px < plane_width; ++px) {
                    const int was = before[static_cast<std::size_t>(py) * plane_width + px];
                    // Each row of expected has only width entries, so px is checked first; columns
                    // past width must keep what they held.
                    const bool inside = px < width && expected[py][px];
                    ASSERT_EQ(screen().pixel(px, py), inside ? tile_pixel(tile, mode, px, py) : was)
                        << "mode " << mode << ", fill " << fill << " from " << x << ", " << y << " at " << px << ", " << py;
                }
        }
    }
}

TEST_F(FillArea, InTheTwoColourModeEachTileByteIsEightPixels) {
    set_screen_mode(2);
    // 0xA0 is 1010 0000, which sets pixels 0 and 2 of each eight; 0x0F sets pixels 4 to 7.
    fill_area(0, 0, "\xA0\x0F");
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(screen().pixel(x, 0), x % 8 == 0 || x % 8 == 2 ? 1 : 0) << "row 0, x " << x;
        EXPECT_EQ(screen().pixel(x, 1), x % 8 >= 4 ? 1 : 0) << "row 1, x " << x;
    }
    EXPECT_EQ(screen().pixel(0, 2), 1) << "row 2 takes the first byte again";
}

TEST_F(FillArea, AnExplicitBorderColourBoundsTheRegion) {
    set_screen_mode(1);
    draw_box(0, 0, 40, 40, 2);
    // Splits the box from top to bottom, so (30, 10) is reached only if the fill crosses this
    // line.
    draw_line(20, 1, 20, 39, 3);
    fill_area(10, 10, "\x55", 2);  // colour 3 does not stop it now; colour 2 does
    EXPECT_EQ(screen().pixel(30, 10), 1);
    EXPECT_EQ(screen().pixel(20, 10), 1);
    EXPECT_EQ(screen().pixel(50, 50), 0);
}

TEST_F(FillArea, NothingHappensFromABorderPixelOrOffTheScreen) {
    set_screen_mode(1);
    draw_line(0, 10, 319, 10, 3);
    const auto before = screen().pixels;
    fill_area(5, 10, backdrop_tile);
    fill_area(-1, 0, backdrop_tile);
    fill_area(320, 0, backdrop_tile);
    EXPECT_EQ(screen().pixels, before);
}

TEST_F(FillArea, NeedsAGraphicsModeAndATile) {
    // No mode has been set on this fresh machine yet. Once mode 1 is set below, the empty tile is
    // the one cause left for error 5.
    EXPECT_EQ(error_of([] { fill_area(0, 0, "\x55"); }), 5);
    set_screen_mode(1);
    EXPECT_EQ(error_of([] { fill_area(0, 0, ""); }), 5);
}

}  // namespace
}  // namespace quillwork::testing
