// The title screen of both builds, cell by cell, and the start of the animation on any key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "author_notices.h"
#include "program_run.h"

namespace {

using quillwork::testing::run_headless;

// One row per program under test. `graphics_mode` is the screen mode the dump must report once a
// key has started the animation.
struct Build {
    std::string program;
    std::string_view notice;
    int graphics_mode;
};

const Build builds[] = {{"whirl320", whirl320_notice, 1}, {"whirl640", whirl640_notice, 2}};

// Takes a string rather than a char because a box-drawing character such as "═" is three bytes in
// UTF-8.
std::string repeated(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// The 80 cells of a title row: `text` from column `column`, blanks elsewhere.
std::string row_with(int column, const std::string& text) {
    // Columns count from 1, so column 20 puts 19 blanks before the text.
    std::string row = std::string(static_cast<std::size_t>(column - 1), ' ') + text;
    int cells = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so "║" counts as one cell. The frame's top has 19
    // + 43 = 62 cells and gets 18 blanks. Text running past cell 80 would make the padding count
    // negative, which the cast turns into a huge size.
    for (const unsigned char c : row) cells += (c & 0xC0) != 0x80;
    return row + std::string(static_cast<std::size_t>(80 - cells), ' ');
}

// Pads by bytes, so `text` must be ASCII and at most 41 long; the 'S' line is exactly 41 and gets
// no padding.
std::string framed(std::string_view text) {
    return "║" + std::string(text) + std::string(41 - text.size(), ' ') + "║";
}

TEST(WhirlTitle, ShowsTheNoticeAndTheFramedKeysOnTheTextScreen) {
    for (const Build& build : builds) {
        SCOPED_TRACE(build.program);
        const auto run = run_headless(build.program, "");
        ASSERT_EQ(run.status, 2) << "the title should wait for a key: " << run.error_output;
        const auto& screen = run.screen;
        EXPECT_EQ(screen.mode, 0);
        EXPECT_EQ(screen.cursor_row, 15);
        EXPECT_EQ(screen.cursor_column, 1);

        // 26 entries let the index be the screen row, counted from 1; entry 0 stays unused.
        std::string expected[26];
        for (int row = 1; row <= 25; ++row) expected[row] = std::string(80, ' ');
        expected[7] = row_with(25, std::string(build.notice));
        expected[9] = row_with(20, "╔" + repeated("═", 41) + "╗");
        expected[10] = row_with(20, framed("PRESS ANY KEY TO START"));
        expected[11] = row_with(20, framed("PRESS <SPACEBAR> TO CLEAR SCREEN"));
        expected[12] = row_with(20, framed("PRESS 'S' TO START LINES AT NEW LOCATIONS"));
        expected[13] = row_with(20, framed("PRESS 'Q' TO END"));
        expected[14] = row_with(20, "╚" + repeated("═", 41) + "╝");
        for (int row = 1; row <= 25; ++row)
            EXPECT_EQ(screen.row_text(row), expected[row]) << "row " << row;
    }
}

TEST(WhirlTitle, AnyKeyStartsTheAnimationQIncluded) {
    for (const Build& build : builds) {
        for (const std::string key : {"q", "Q", "{esc}", "{up}", "{space}", "7"}) {
            SCOPED_TRACE(build.program + " after " + key);
            // Had the title taken q as its end key, the status would be 0 instead of 2.
            const auto run = run_headless(build.program, key + "{wait 3}");
            EXPECT_EQ(run.status, 2) << "the animation should still be running when the script ends";
            EXPECT_EQ(run.screen.mode, build.graphics_mode);
            for (int row = 1; row <= 25; ++row)
                EXPECT_EQ(run.screen.row_text(row).find_first_not_of(' '), std::string::npos) << "row " << row << " kept title text";
            // Each pixel that isn't colour 0 adds one. The width comes from the dump because the
            // two builds use different modes.
            int lit = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < run.screen.width; ++x) lit += run.screen.pixel(x, y) != 0;
            EXPECT_GT(lit, 0) << "three passes should have drawn lines";
        }
    }
}

}  // namespace
