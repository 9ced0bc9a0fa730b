// tilepng --size: the picture at the monitor's 4:3 fitted into a square, as a file manager's
// thumbnail asks for it: the image's size, its grey where lines are finer than its pixels, and
// at 640 the same picture as --aspect.
#include <gtest/gtest.h>

#include <string>

#include "png_file.h"
#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

const std::string frame_alone = ",,,";

PngImage fitted(const std::string& picture, int size) {
    const auto run = run_tilepng({"picture.txt", "-o", "picture.png", "--size", std::to_string(size)}, {{"picture.txt", picture}});
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.error_output, "");
    return read_png_image(run.directory() / "picture.png");
}

int grey_of(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

TEST(FittedSize, TheImageIsTheSizeWideAndThreeQuartersOfItTall) {
    struct Case {
        int size, width, height;
    };
    for (const Case c : {Case{16, 16, 12}, Case{128, 128, 96}, Case{130, 130, 97}, Case{256, 256, 192}, Case{1024, 1024, 768}}) {
        const PngImage image = fitted(frame_alone, c.size);
        EXPECT_EQ(image.width, c.width) << c.size;
        EXPECT_EQ(image.height, c.height) << c.size;
    }
}

TEST(FittedSize, AtSixHundredFortyItIsThePictureAtTheMonitorsShape) {
    const std::string picture = "CAT,DOG,EMU, 21 , 344 , 192 , 7 , 100 , 60 ,";
    const auto aspect = run_tilepng({"picture.txt", "-o", "aspect.png", "--aspect"}, {{"picture.txt", picture}});
    ASSERT_EQ(aspect.status, 0) << aspect.error_output;
    const PngImage shaped = read_png_image(aspect.directory() / "aspect.png");
    const PngImage image = fitted(picture, 640);
    ASSERT_EQ(image.width, shaped.width);
    ASSERT_EQ(image.height, shaped.height);
    EXPECT_EQ(image.pixels, shaped.pixels);
}

// The frame's left side is the one lit column 3 of 640: in 128 columns it falls in column 0,
// which covers five, so it is a fifth of white there; inside the frame all is black.
TEST(FittedSize, LinesFinerThanAPixelAreAveragedToGrey) {
    const PngImage image = fitted(frame_alone, 128);
    EXPECT_EQ(grey_of(image.at(0, 48)), 51);
    EXPECT_EQ(image.at(0, 48) >> 8 & 0xFF, 51u) << "white fades to grey, not to a colour";
    EXPECT_EQ(image.at(30, 48), 0u);
    EXPECT_EQ(image.at(127, 48), 0u) << "right of the frame, nothing is drawn";
}

}  // namespace
}  // namespace quillwork::testing
