// tilepng --size: the picture at the monitor's 4:3 fitted into a square, as a file manager's
// thumbnail asks for it: the image's size, lines finer than its pixels kept whole, and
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

// The frame's sides are lines one pixel thin (its left side is column 3 of 640): at every size
// a thumbnail pixel that covers a lit pixel is lit in its colour, so each side stays a whole
// white line, and inside and right of the frame all stays black.
TEST(FittedSize, ALinePixelThinStaysAWholeLineInItsColourAtEverySize) {
    for (const int size : {16, 32, 64, 128, 200, 256}) {
        const PngImage image = fitted(frame_alone, size);
        int left_side = 0;  // the thumbnail's column that covers column 3
        while ((left_side + 1) * 640 / size <= 3) ++left_side;
        int lit_rows = 0;
        for (int y = image.height / 4; y < image.height * 3 / 4; ++y) lit_rows += image.at(left_side, y) == 0xFFFFFFu;
        EXPECT_EQ(lit_rows, image.height * 3 / 4 - image.height / 4) << size << ": the left side is white all along";
        EXPECT_EQ(image.at(size * 30 / 128, image.height / 2), 0u) << size << ": inside the frame";
        EXPECT_EQ(image.at(size - 1, image.height / 2), 0u) << size << ": right of the frame, nothing is drawn";
    }
}

}  // namespace
}  // namespace quillwork::testing
