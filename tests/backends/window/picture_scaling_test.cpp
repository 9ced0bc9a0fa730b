// The window's scaling arithmetic: where the picture lands for each way of scaling, and how
// much of the window each machine pixel covers (the same everywhere for sharp scaling, whole
// pixels only for whole, as nearest's stretch gives it otherwise).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "window/picture_scaling.h"

namespace quillwork {
namespace {

// The picture is 200 rows high at either width. Sharp and nearest fill the largest 4:3 area: in
// 1000×500 the height gives 500 * 4 / 3, cut to 666, and (1000 - 666) / 2 = 167 is the left bar.
// Whole multiplies each side by a factor of its own: in 1440×1080, 640 fits twice and 200 five
// times, giving 1280×1000 with bars of 80 and 40.
TEST(PictureArea, IsTheLargest4By3AreaOrTheNearestWholeFactorsThatFit) {
    const struct {
        int window_width, window_height, picture_width;
        Scaling scaling;
        // Left, top, width and height. Left and top turn negative when the window is smaller than
        // the picture: 600×150 gives (600 - 640) / 2 = -20 and (150 - 200) / 2 = -25, the picture
        // still centred.
        PictureArea expected;
    } cases[] = {
        {1280, 960, 640, Scaling::sharp, {0, 0, 1280, 960}},
        {1440, 1080, 640, Scaling::sharp, {0, 0, 1440, 1080}},
        {1920, 1080, 320, Scaling::nearest, {240, 0, 1440, 1080}},
        {1000, 500, 640, Scaling::sharp, {167, 0, 666, 500}},  // bars either side
        {1000, 1000, 640, Scaling::sharp, {0, 125, 1000, 750}},  // bars above and below
        {1280, 960, 640, Scaling::whole, {0, 80, 1280, 800}},    // 4.8 rows a pixel: 5 does not fit
        {1440, 1080, 640, Scaling::whole, {80, 40, 1280, 1000}},
        {1440, 1080, 320, Scaling::whole, {80, 40, 1280, 1000}},
        {640, 480, 640, Scaling::whole, {0, 40, 640, 400}},
        {600, 150, 640, Scaling::whole, {-20, -25, 640, 200}},  // never below one pixel a pixel
        // A laptop's 16:9: 1×2 (shape 1.6) and 1×3 (1.07) are nearer 4:3 than 2×3's 1280×600 (2.13).
        {1366, 768, 640, Scaling::whole, {363, 184, 640, 400}},
        {1366, 768, 320, Scaling::whole, {203, 84, 960, 600}},
        {1920, 1080, 640, Scaling::whole, {320, 40, 1280, 1000}},
        {2560, 1440, 640, Scaling::whole, {320, 20, 1920, 1400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture_area(c.window_width, c.window_height, c.picture_width, c.scaling), c.expected)
            << c.window_width << "x" << c.window_height << " for " << c.picture_width << " wide, scaling " << static_cast<int>(c.scaling);
}

// How many window pixels each picture pixel covers, a mixed window pixel counting for both.
std::vector<double> coverage(const std::vector<AxisSample>& samples, int picture_length) {
    // One place more than the picture has pixels, because a sample of the last pixel also writes
    // to the one after it: for 200 pixels, first = 199 touches covered[200].
    std::vector<double> covered(static_cast<std::size_t>(picture_length) + 1, 0.0);
    for (const AxisSample& sample : samples) {
        // The weight is the second pixel's part in 256ths: 64 counts 0.75 for first and 0.25 for
        // its neighbour.
        covered[sample.first] += 1 - sample.weight / 256.0;
        covered[sample.first + 1u] += sample.weight / 256.0;
    }
    covered.pop_back();
    return covered;
}

struct Axis {
    int picture_length, shown_length;
};
// Whole factors such as 640 onto 1280, broken ones such as 200 onto 1080 (5.4), and 640 onto 666,
// barely above one.
const Axis axes[] = {{640, 1280}, {200, 960}, {640, 1440}, {200, 1080}, {320, 1440}, {320, 1280}, {200, 500},
                     {640, 1920}, {200, 1200}, {640, 666}, {320, 1080}, {200, 817}};

TEST(AxisSamples, SharpGivesEveryPicturePixelTheSameShareMixingOnlyAtItsEdges) {
    for (const Axis& axis : axes) {
        const auto samples = axis_samples(axis.picture_length, axis.shown_length, Scaling::sharp);
        // An assertion that stops the test, as the coverage has a meaning only with one sample for
        // each shown pixel.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(axis.shown_length));
        const auto covered = coverage(samples, axis.picture_length);
        const double share = static_cast<double>(axis.shown_length) / axis.picture_length;
        const auto [least, most] = std::minmax_element(covered.begin(), covered.end());
        // With the least and the most covered pixel within 0.2 of the share, those between are
        // too. At 5.4 this shuts out the 5 and 6 that nearest gives.
        EXPECT_LE(std::abs(*least - share), 0.2) << axis.picture_length << " onto " << axis.shown_length;
        EXPECT_LE(std::abs(*most - share), 0.2) << axis.picture_length << " onto " << axis.shown_length;
        // Below a factor of two a picture pixel can be too narrow to hold an unmixed window pixel
        // between its edges, so neighbours are compared only from two upwards.
        if (share >= 2) {
            for (std::size_t i = 1; i < samples.size(); ++i)
                EXPECT_FALSE(samples[i].weight != 0 && samples[i - 1].weight != 0)
                    << "two mixed pixels side by side at " << i << ", " << axis.picture_length << " onto " << axis.shown_length;
        }
        if (axis.shown_length % axis.picture_length == 0) {
            EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](const AxisSample& s) { return s.weight == 0; }))
                << "a whole factor needs no mixing: " << axis.picture_length << " onto " << axis.shown_length;
        }
    }
}

// At 5.4 each pixel covers 5 or 6; for a whole factor floor and ceil are equal, so 640 onto 1280
// has to give exactly 2.
TEST(AxisSamples, NearestGivesWholePixelsThatDifferByOneAtMost) {
    for (const Axis& axis : axes) {
        const auto covered = coverage(axis_samples(axis.picture_length, axis.shown_length, Scaling::nearest), axis.picture_length);
        const double share = static_cast<double>(axis.shown_length) / axis.picture_length;
        for (double c : covered) {
            EXPECT_EQ(c, std::floor(c));
            EXPECT_GE(c, std::floor(share));
            EXPECT_LE(c, std::ceil(share));
        }
    }
}

TEST(AxisSamples, WholeFactorsGiveEveryPixelExactlyTheFactor) {
    for (const int factor : {1, 2, 3, 5}) {
        const auto covered = coverage(axis_samples(200, 200 * factor, Scaling::whole), 200);
        // Comparing doubles for equality works here, as sums of 256ths of this size are exact.
        EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [&](double c) { return c == factor; })) << factor;
    }
}

// 1281 / 640 is just over 2 and goes up to 3, 960 / 200 = 4.8 goes up to 5, and a picture shown
// smaller than it is still gets 1.
TEST(SharpPrescale, IsTheSmallestWholeFactorNotBelowTheArea) {
    EXPECT_EQ(sharp_prescale(640, 1280), 2);
    EXPECT_EQ(sharp_prescale(640, 1281), 3);
    EXPECT_EQ(sharp_prescale(200, 960), 5);
    EXPECT_EQ(sharp_prescale(640, 100), 1);
}

// The area ends before column 167 + 666 = 833, so 832 is the last one inside. The expected values
// agree with measuring at a pixel's centre and rounding down: column 0 lies 166.5 left of the
// area, 166.5 * 640 / 666 = 160, hence -160; column 166 gives -0.48, hence -1 and not the
// picture's column 0.
TEST(PicturePoint, IsThePicturePixelUnderAWindowPixelAndOffThePictureOutsideItsArea) {
    const PictureArea letterboxed{167, 0, 666, 500};  // a 640×200 picture in a 1000×500 window
    const struct {
        int x, y;
        PicturePoint expected;
    } cases[] = {
        {167, 0, {0, 0}},      {832, 499, {639, 199}},  {500, 250, {320, 100}},
        {166, 250, {-1, 100}}, {833, 250, {640, 100}},  {0, 0, {-160, 0}},
    };
    for (const auto& [x, y, expected] : cases) EXPECT_EQ(picture_point(letterboxed, 640, x, y), expected) << x << ", " << y;
    // 1279 / 4 = 319.75 and 959 / 4.8 = 199.8, both rounded down to the last pixel.
    EXPECT_EQ(picture_point({0, 0, 1280, 960}, 320, 1279, 959), (PicturePoint{319, 199})) << "the 320-pixel screen";
}

}  // namespace
}  // namespace quillwork
