// tilepng on the worked examples of the picture file: the frame alone for three empty words,
// tool 21 in the last tile, the tool-5 record at (12, 28); the model box, the scale and the
// monitor's 4:3.
#include <gtest/gtest.h>

#include <string>

#include "editor_scripts.h"
#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

const std::string empty_words = ",,,";
const std::string tool_21_last_tile = "CAT,DOG,EMU, 21 , 344 , 192 ,";
const std::string tool_5_at_12_28 = ",,,\x20\x35\x20\x2C\x20\x31\x32\x20\x2C\x20\x32\x38\x20\x2C";

Dump export_of(const std::string& picture, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments{"picture.txt", "-o", "picture.png"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto run = run_tilepng(arguments, {{"picture.txt", picture}});
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.error_output, "");
    return run.image("picture.png");
}

// Two sides of 347 pixels, columns 3 to 349, and two of 193, rows 4 to 196 so that the corners
// count once: 694 + 386 = 1080.
constexpr int frame_pixels = 2 * (349 - 3 + 1) + 2 * (197 - 3 - 1);

TEST(WorkedExamples, ThreeEmptyWordsGiveTheFrameAlone) {
    const Dump image = export_of(empty_words);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 200);
    expect_box(image, 3, 3, 349, 197);
    EXPECT_EQ(lit_pixels(image, 0, 0, 639, 199), frame_pixels) << "nothing but the frame";
}

TEST(WorkedExamples, ToolTwentyOneStandsInTheLastTileBesideTheWords) {
    const Dump image = export_of(tool_21_last_tile);
    EXPECT_EQ(image.pattern(344, 192), tool_interiors[21]);
    // This area is the inside of the frame, without its lines at 3, 349 and 197, so the frame adds
    // nothing to the count.
    EXPECT_EQ(lit_pixels(image, 4, 4, 348, 196), 5) << "one tile of the + lines";
    // Text rows are 8 pixels tall, so row 6 starts at (6 - 1) * 8 = 40 and row 12 at 88; columns
    // 416 to 439 are three letters of 8 pixels.
    for (const int word_top : {0, 40, 88})  // text rows 1, 6 and 12
        EXPECT_GT(lit_pixels(image, 416, word_top, 439, word_top + 7), 20) << "a word of three letters at y " << word_top;
    EXPECT_EQ(lit_pixels(image, 352, 176, 639, 183), 0) << "no closing message";
}

TEST(WorkedExamples, TheToolFiveRecordLightsOnePixel) {
    const Dump image = export_of(tool_5_at_12_28);
    EXPECT_EQ(image.pattern(12, 28), tool_interiors[5]);
    EXPECT_EQ(lit_pixels(image, 4, 4, 348, 196), 1);
    // The tile's corner is (12, 28), so its one lit pixel lies one column right and two rows down
    // from it.
    EXPECT_EQ(image.pixel(13, 30), 1);
    EXPECT_EQ(lit_pixels(image, 350, 0, 639, 199), 0) << "no words, no model";
}

TEST(WorkedExamples, ALineEndOrBlanksAfterTheLastRecordAreNoRecord) {
    const Dump plain = export_of(tool_21_last_tile);
    // Whole pixel rows are compared, so a stray record drawn anywhere in the image would show.
    for (const std::string ending : {"\r\n", "\n", " ", " \r\n\x1a"})
        EXPECT_EQ(export_of(tool_21_last_tile + ending).pixel_rows, plain.pixel_rows) << ::testing::PrintToString(ending);
}

TEST(WorkedExamples, TheModelBoxHasAPixelATile) {
    const Dump image = export_of(tool_5_at_12_28, {"--model"});
    expect_box(image, 553, 150, 639, 199);
    // A tile at (x, y) has its model pixel at (552 + x / 4, 150 + y / 4), here 552 + 3 = 555 and
    // 150 + 7 = 157.
    EXPECT_EQ(image.pixel(555, 157), 1) << "the model pixel of the tile at column 3, row 7";
    EXPECT_EQ(lit_pixels(image, 554, 151, 638, 198), 1);
    EXPECT_GT(lit_pixels(image, 576, 136, 615, 143), 40) << "MODEL above the box";
    EXPECT_EQ(lit_pixels(image, 4, 4, 348, 196), 1) << "the drawing area as without the model";

    const Dump last_tile = export_of(tool_21_last_tile, {"--model"});
    // 552 + 344 / 4 = 638 and 150 + 192 / 4 = 198, one pixel short of the box's lines at 639 and
    // 199.
    EXPECT_EQ(last_tile.pixel(638, 198), 1) << "the last tile's model pixel, inside the frame's corner";
}

TEST(WorkedExamples, TheScaleEnlargesEveryPixelToASquare) {
    const Dump plain = export_of(tool_21_last_tile, {"--model"});
    for (const int scale : {2, 3}) {
        const Dump large = export_of(tool_21_last_tile, {"--model", "--scale", std::to_string(scale)});
        ASSERT_EQ(large.width, 640 * scale);
        ASSERT_EQ(large.height, 200 * scale);
        int differences = 0;
        // Integer division maps each enlarged pixel back to its source: at scale 3, columns 9 to
        // 11 all give column 3.
        for (int y = 0; y < large.height; ++y)
            for (int x = 0; x < large.width; ++x) differences += large.pixel(x, y) != plain.pixel(x / scale, y / scale);
        EXPECT_EQ(differences, 0) << "scale " << scale;
    }
    // The value is joined to the option by an equals sign here, where the loop above passes it as
    // a separate argument.
    const Dump largest = export_of(empty_words, {"--scale=16"});
    EXPECT_EQ(largest.width, 10240);
    EXPECT_EQ(largest.height, 3200);
    EXPECT_EQ(lit_pixels(largest, 48, 48, 63, 63), 16 * 16) << "the frame's corner (3, 3) as a square of 16";
}

TEST(WorkedExamples, TheAspectSpreadsThePictureToTheMonitorsFourByThree) {
    const Dump plain = export_of(tool_21_last_tile, {"--model"});
    for (const int scale : {1, 2}) {
        const Dump shaped = export_of(tool_21_last_tile, {"--model", "--aspect", "--scale", std::to_string(scale)});
        ASSERT_EQ(shaped.width, 640 * scale);
        ASSERT_EQ(shaped.height, 480 * scale);
        int differences = 0;
        // Multiplying before dividing keeps the uneven row mapping exact: at 480 rows, y 72 gives
        // 14400 / 480 = 30, y 74 still gives 30 and y 75 already 31.
        for (int y = 0; y < shaped.height; ++y)
            for (int x = 0; x < shaped.width; ++x)
                differences += shaped.pixel(x, y) != plain.pixel(x * 640 / shaped.width, y * 200 / shaped.height);
        EXPECT_EQ(differences, 0) << "scale " << scale;
    }
    // The lone pixel (13, 30) stands in image rows 72 to 74: 2.4 rows a screen row, as the window shows it.
    const Dump dot = export_of(tool_5_at_12_28, {"--aspect"});
    // The window lies inside the frame, so a count of exactly three means that rows 71 and 75 stay
    // dark and the column is not widened.
    EXPECT_EQ(lit_pixels(dot, 8, 60, 20, 90), 3);
    for (const int y : {72, 73, 74}) EXPECT_EQ(dot.pixel(13, y), 1) << "row " << y;
}

}  // namespace
}  // namespace quillwork::testing
