// The credits banner end to end in the scripted machine.
#include <gtest/gtest.h>

#include "program_run.h"

namespace {

using quillwork::testing::run_headless;

// Runs the credits program headless and checks the screen it leaves. This test pins the 70-column
// frame, the text lines and the cursor; the other limits the block letters in rows 3 to 7 to
// certain characters and columns, without fixing their exact shape.
TEST(Credits, WritesTheFramedBannerAndLeavesTheCursorBelowIt) {
    const auto run = run_headless("credits", "");
    ASSERT_EQ(run.status, 0) << run.error_output;
    const auto& screen = run.screen;
    EXPECT_EQ(screen.mode, 0);
    EXPECT_EQ(screen.cursor_row, 22);
    EXPECT_EQ(screen.cursor_column, 1);

    const std::string rule(70, '*');
    const std::string frame = "*" + std::string(68, ' ') + "*";
    for (int row = 1; row <= 21; ++row) {
        const std::string line = screen.text(row, 1, 70);
        EXPECT_EQ(line.front(), '*') << "row " << row;
        EXPECT_EQ(line.back(), '*') << "row " << row;
        EXPECT_EQ(screen.text(row, 71, 10), std::string(10, ' ')) << "row " << row << " is longer than 70";
        if (row == 1 || row == 21) {
            EXPECT_EQ(line, rule);
        }
        // The rows left out are the two rules, the letter rows 3 to 7 and the text rows 10, 12, 14
        // and 16.
        if (row == 2 || row == 8 || row == 9 || row == 11 || row == 13 || row == 15 || (row >= 17 && row <= 20)) {
            EXPECT_EQ(line, frame) << "row " << row;
        }
    }
    for (int row = 22; row <= 25; ++row) EXPECT_EQ(screen.row_text(row), std::string(80, ' '));

    EXPECT_EQ(screen.text(10, 23, 17), "Programs made by:");
    EXPECT_EQ(screen.text(12, 23, 20), "Alderic J. Wrenfield");
    EXPECT_EQ(screen.text(14, 30, 1), "&");
    EXPECT_EQ(screen.text(16, 24, 19), "Corwin M. Wrenfield");
    // Columns of the first and last character of each text. Row 10 has 17 characters from column
    // 23 to 39, so 21 blanks must precede it from column 2 and 30 follow it up to column 69.
    for (const auto& [row, first, last] : {std::tuple{10, 23, 39}, {12, 23, 42}, {14, 30, 30}, {16, 24, 42}}) {
        EXPECT_EQ(screen.text(row, 2, first - 2), std::string(first - 2, ' ')) << "row " << row;
        EXPECT_EQ(screen.text(row, last + 1, 69 - last), std::string(69 - last, ' ')) << "row " << row;
    }
}

TEST(Credits, BlockLettersUseOnlyTheirCharactersWithinTheirColumns) {
    const auto run = run_headless("credits", "");
    ASSERT_EQ(run.status, 0);
    for (int row = 3; row <= 7; ++row) {
        const std::string inside = run.screen.text(row, 2, 68);
        const int first_allowed = row == 3 ? 3 : 6;
        const int last_allowed = row == 3 ? 66 : 63;
        // Without this an empty row would pass, since blanks skip the checks below.
        bool any = false;
        for (int column = 2; column <= 69; ++column) {
            // The text starts at screen column 2, so column 2 is index 0 and column 69 is index
            // 67.
            const char c = inside[static_cast<std::size_t>(column - 2)];
            if (c == ' ') continue;
            any = true;
            const std::string allowed = row == 3 ? "_" : "_|/\\:";
            EXPECT_NE(allowed.find(c), std::string::npos) << "row " << row << " column " << column << ": '" << c << "'";
            EXPECT_GE(column, first_allowed) << "row " << row;
            EXPECT_LE(column, last_allowed) << "row " << row;
        }
        EXPECT_TRUE(any) << "row " << row << " holds no letter strokes";
    }
}

}  // namespace
