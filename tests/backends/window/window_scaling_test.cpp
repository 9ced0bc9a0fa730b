// The window's scaling seen from outside, at 1280×960 and 1440×1080: every machine pixel covers
// the same share of the window (sharp: the same fraction everywhere, its edges mixed; whole:
// exactly the same whole number of pixels; nearest: whole pixels that differ by one at most).
// Measured on one-pixel stripes: each lit stripe's coverage is the sum of its pixels' brightness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "window_fixture.h"

namespace quillwork::testing {
namespace {

struct Size {
    int width, height;
    double across, down;  // the machine pixel's share of the window in each direction
};

struct ScalingCase {
    const char* what;
    const char* scale;  // QUILLWORK_SCALE
    const char* renderer;  // SDL_RENDER_DRIVER, or "" for the window's own choice
    const char* stripes_key;  // the probe's key for the stripes in mode 1 (U) or 2 (V)
    Size sizes[2];
};

void PrintTo(const ScalingCase& c, std::ostream* out) { *out << c.what; }

double brightness(std::uint32_t rgb) { return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / (3 * 255.0); }

// The coverage of each run of lit pixels along a line of the picture.
std::vector<double> lit_runs(const std::vector<double>& line) {
    std::vector<double> runs;
    double run = 0;
    for (double b : line) {
        if (b > 0) {
            run += b;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0) runs.push_back(run);
    return runs;
}

class WindowScaling : public WindowTest, public ::testing::WithParamInterface<ScalingCase> {
protected:
    WindowScaling() : WindowTest(1920, 1200) {}

    void expect_even(const std::vector<double>& runs, double share, const std::string& where) {
        ASSERT_GE(runs.size(), 60u) << where << ": the stripes are not where they should be";
        const auto [least, most] = std::minmax_element(runs.begin(), runs.end());
        const double mean = std::accumulate(runs.begin(), runs.end(), 0.0) / static_cast<double>(runs.size());
        const std::string scale = GetParam().scale;
        const std::string found = where + ": stripes cover " + std::to_string(*least) + " to " + std::to_string(*most) +
                                  " pixels, " + std::to_string(mean) + " on average, for a share of " + std::to_string(share);
        if (scale == "whole") {
            EXPECT_EQ(*least, *most) << found;
            EXPECT_EQ(*least, std::floor(*least)) << found << ": pixels were mixed";
        } else if (scale == "nearest") {
            EXPECT_LE(*most - *least, 1.0) << found;
            EXPECT_EQ(*least, std::floor(*least)) << found << ": pixels were mixed";
        } else {
            EXPECT_LE(*most - *least, 0.4) << found << ": machine pixels of different sizes";
            EXPECT_NEAR(mean, share, 0.1) << found;
        }
    }
};

TEST_P(WindowScaling, EveryPixelHasTheSameShareOfTheWindow) {
    const ScalingCase& c = GetParam();
    Environment settings = {{"QUILLWORK_SCALE", c.scale}};
    if (*c.renderer) settings.emplace_back("SDL_RENDER_DRIVER", c.renderer);
    auto program = start(QUILLWORK_BACKENDS_PROBE, "probe", settings);
    ASSERT_TRUE(window) << program->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, std::string("key ") + c.stripes_key)) << desktop.last_error();
    ASSERT_TRUE(desktop.xdotool(*window, "windowmove " + std::to_string(*window) + " 0 0")) << desktop.last_error();
    for (const Size& size : c.sizes) {
        ASSERT_TRUE(desktop.xdotool(*window, "windowsize --sync " + std::to_string(*window) + " " + std::to_string(size.width) +
                                                 " " + std::to_string(size.height)))
            << desktop.last_error();
        // Until the program draws it again, the window may show the picture drawn at the old size.
        const VirtualDesktop::Picture picture = presented_picture(*program, "probe");
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        ASSERT_TRUE(picture.width == size.width && picture.height == size.height)
            << "the window did not come to " << where << ": " << picture.width << "x" << picture.height;

        std::vector<double> down;  // through the rows lit across the left half
        for (int y = 0; y < picture.height * 8 / 10; ++y) down.push_back(brightness(picture.at(picture.width / 4, y)));
        auto rows = lit_runs(down);
        if (!rows.empty()) rows.pop_back();  // the scan may end inside a stripe
        expect_even(rows, size.down, where + " down");

        std::vector<double> across;  // through the columns lit down the right half, from a little inside it
        for (int x = picture.width * 11 / 20; x < picture.width; ++x) across.push_back(brightness(picture.at(x, picture.height / 2)));
        auto runs = lit_runs(across);
        if (!runs.empty()) runs.erase(runs.begin());  // the scan may begin inside a stripe
        expect_even(runs, size.across, where + " across");
    }
    ASSERT_TRUE(desktop.xdotool(*window, "key Q")) << desktop.last_error();
    EXPECT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

// 640×200 at 4:3 in 1280×960: 2 across and 4.8 down; in 1440×1080 2.25 and 5.4. 320×200 twice
// as much across. Whole: the nearest whole factors that fit.
constexpr Size mode_2_sizes[2] = {{1280, 960, 2, 4.8}, {1440, 1080, 2.25, 5.4}};
constexpr Size mode_1_sizes[2] = {{1280, 960, 4, 4.8}, {1440, 1080, 4.5, 5.4}};
constexpr Size mode_2_whole[2] = {{1280, 960, 2, 4}, {1440, 1080, 2, 5}};
constexpr Size mode_1_whole[2] = {{1280, 960, 4, 4}, {1440, 1080, 4, 5}};

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowScaling,
    ::testing::Values(ScalingCase{"Sharp640", "sharp", "", "V", {mode_2_sizes[0], mode_2_sizes[1]}},
                      ScalingCase{"Sharp320", "sharp", "", "U", {mode_1_sizes[0], mode_1_sizes[1]}},
                      ScalingCase{"Whole640", "whole", "", "V", {mode_2_whole[0], mode_2_whole[1]}},
                      ScalingCase{"Whole320", "whole", "", "U", {mode_1_whole[0], mode_1_whole[1]}},
                      ScalingCase{"Nearest640", "nearest", "", "V", {mode_2_sizes[0], mode_2_sizes[1]}},
                      ScalingCase{"SharpThroughTheRenderer", "sharp", "software", "V", {mode_2_sizes[0], mode_2_sizes[1]}},
                      ScalingCase{"SharpThroughGl", "sharp", "opengl", "V", {mode_2_sizes[0], mode_2_sizes[1]}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quillwork::testing
