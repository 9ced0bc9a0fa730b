// The picture viewer: a picture saved by the editor shown tile for tile, crafted files, and
// the fatal report for files it cannot show.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

RunResult run_tileview(const std::string& picture, std::string_view keys = "x") {
    return run_headless("tileview", "picture{enter}" + std::string(keys), with_files({{"picture", picture}}));
}

bool shows(const Dump& screen, std::string_view text) {
    for (int row = 1; row <= 25; ++row)
        if (screen.row_text(row).find(text) != std::string::npos) return true;
    return false;
}

TEST(Viewer, ShowsAPictureSavedByTheEditorWhereItWasDrawn) {
    // Every tool along row 100; tool 19 run up from its end and tool 20 run down beside it;
    // the tile of tool 21 erased; tool 20 in the top row at x 8. Then the editor clears its
    // screen before saving, which keeps the grid.
    const std::string drawing = set_word(1, "TREE") + set_word(2, "HILL") + set_word(3, "SKY") + repeat("{right}+", 21) +
                                repeat("+", 18) + "k{up}{wait 30}x" + " {left} +" + "k{down}{wait 60}x" + " {right}{right}" +
                                repeat("{up}", 23) + " {tab}{left}{tab}" + stamp_at(8, 4, 244, 100);
    const auto editor = run_tilepad(drawing + "{wait 1}{shot drawn.txt}c" + save_as("picture") + "q");
    ASSERT_EQ(editor.status, 0) << editor.error_output;
    const Dump drawn = editor.shot("drawn.txt");

    const auto viewer = run_tileview(editor.file("picture"));
    ASSERT_EQ(viewer.status, 0) << viewer.error_output;
    const Dump& shown = viewer.screen;
    ASSERT_EQ(shown.mode, 2);
    int tiles = 0;
    for (int y = 4; y <= 192; y += 4)
        for (int x = 4; x <= 344; x += 4) {
            EXPECT_EQ(shown.pattern(x, y), drawn.pattern(x, y)) << "tile (" << x << ", " << y << ")";
            tiles += drawn.pattern(x, y) != dark_interior;
        }
    EXPECT_GT(tiles, 80);
    EXPECT_EQ(drawn.pattern(244, 100), dark_interior) << "the erased tile";
    EXPECT_EQ(shown.pattern(240, 120), tool_interiors[20]);
    EXPECT_EQ(shown.pattern(244, 20), tool_interiors[19]);
    EXPECT_EQ(shown.pattern(8, 4), tool_interiors[20]);

    for (int y = 4; y <= 196; y += 4)
        for (int x = 4; x <= 348; ++x) EXPECT_EQ(shown.pixel(x, y), 0) << "no cursor or grid line at " << x << ", " << y;
    expect_box(shown, 3, 3, 349, 197);
    EXPECT_EQ(lit_pixels(shown, 553, 150, 639, 199), 0) << "no model";
    EXPECT_EQ(shown.text(1, 53, 5), "TREE ");
    EXPECT_EQ(shown.text(6, 53, 5), "HILL ");
    EXPECT_EQ(shown.text(12, 53, 4), "SKY ");
    EXPECT_EQ(shown.text(23, 45, 20), "PRESS ANY KEY TO END");
}

TEST(Viewer, DrawsEveryTileOfTheLargestPicture) {
    const auto run = run_tileview(full_picture_file());
    ASSERT_EQ(run.status, 0) << run.error_output;
    for (int column = 1; column <= 86; ++column)
        for (int row = 1; row <= 48; ++row)
            ASSERT_EQ(run.screen.pattern(4 * column, 4 * row),
                      tool_interiors[static_cast<std::size_t>(full_picture_tool(column, row))])
                << "column " << column << ", row " << row;
}

TEST(Viewer, AsksForTheNameOnAFreshScreenAndEndsAtAnyKey) {
    for (const std::string_view key : {"x", "{enter}", "{right}", "{f1}", " "}) {
        const auto run = run_headless("tileview", "{shot prompt.txt}picture{enter}" + std::string(key),
                                      with_files({{"picture", ",,,"}}));
        ASSERT_EQ(run.status, 0) << key << ": " << run.error_output;
        const Dump prompt = run.shot("prompt.txt");
        EXPECT_EQ(prompt.mode, 2);
        EXPECT_EQ(prompt.text(1, 1, 14), "Load...Name:  ");
        EXPECT_EQ(lit_pixels(prompt, 0, 16, 639, 199), 0) << "nothing but the prompt";

        const Dump& shown = run.screen;
        EXPECT_EQ(shown.text(1, 1, 13), std::string(13, ' ')) << "the prompt was cleared away";
        expect_box(shown, 3, 3, 349, 197);
        EXPECT_EQ(lit_pixels(shown, 4, 4, 348, 196), 0);
        for (const int row : {1, 6, 12}) EXPECT_EQ(shown.text(row, 53, 28), std::string(28, ' ')) << "row " << row;
        EXPECT_EQ(shown.text(23, 45, 20), "PRESS ANY KEY TO END");
    }
}

TEST(Viewer, ShowsThePictureNamedOnItsCommandLineWithoutAsking) {
    struct Case {
        std::string argument;  // UTF-8, as a file manager passes it
        std::string saved_as;  // the file's name on disk
    };
    // A folder's name in a language code page 437 cannot spell, and bytes that are not UTF-8 at all.
    const Case cases[] = {{"house", "house"},
                          {"my, house", "my, house"},
                          {"ÄPFEL", "ÄPFEL"},
                          {"Изображения/house.tpd", "Изображения/house.tpd"},
                          {"日本 ✓.tpd", "日本 ✓.tpd"},
                          {"\xFF\xFE.tpd", "\xFF\xFE.tpd"}};
    for (const Case& c : cases) {
        RunOptions options = with_files({{c.saved_as, "CAT,DOG,EMU, 2 , 8 , 40 ,"}});
        options.arguments = {c.argument};
        const auto run = run_headless("tileview", "{shot shown.txt}x", options);
        ASSERT_EQ(run.status, 0) << c.argument << ": " << run.error_output;
        const Dump shown = run.shot("shown.txt");
        EXPECT_EQ(shown.text(1, 1, 13), std::string(13, ' ')) << c.argument;
        EXPECT_EQ(shown.text(1, 53, 3), "CAT") << c.argument;
        EXPECT_EQ(shown.pattern(8, 40), tool_interiors[2]) << c.argument;
        EXPECT_EQ(shown.text(23, 45, 20), "PRESS ANY KEY TO END") << c.argument;
        EXPECT_EQ(run.screen.mode, 2) << c.argument << ": the one key of the script ended the viewer";
    }
}

TEST(Viewer, APictureNamedOnTheCommandLineThatIsMissingEndsItWithTheReport) {
    RunOptions options;
    options.arguments = {"nowhere"};
    const auto run = run_headless("tileview", "x", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error_output, "Error 53 occurred in tileview\n");
}

TEST(Viewer, DrawsCraftedRecordsClippedAndWrapsALongWord) {
    const std::string file =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ12,"      // 28 characters: fits from column 53
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ123,"     // 29: starts on the next row
        " SHORT ,"
        " 13 , 8 , 8 , 14 , 8 , 8 ,"         // one tile twice: the union
        " 0 , 12 , 8 , 22 , 16 , 8 , 1.5 , 20 , 8 , -3 , 24 , 8 ,"  // no such tools
        " 2 , 400 , 20 ,"                    // right of the frame, on the screen
        " 2 , 637 , 20 ,"                    // half off the screen's right edge
        " 2 , 8 , 197 ,"                     // over the frame's bottom, half off the screen
        " 2 , 900 , 20 , 2 , -20 , 8 , 2 , 8 , 5000 ,"  // off the screen
        "\x1a";
    const auto run = run_tileview(file);
    ASSERT_EQ(run.status, 0) << run.error_output;
    const Dump& shown = run.screen;
    EXPECT_EQ(shown.text(1, 53, 28), "ABCDEFGHIJKLMNOPQRSTUVWXYZ12");
    EXPECT_EQ(shown.text(6, 53, 28), std::string(28, ' ')) << "the longer word did not start in its field";
    EXPECT_EQ(shown.text(7, 1, 29), "ABCDEFGHIJKLMNOPQRSTUVWXYZ123");
    EXPECT_EQ(shown.text(12, 53, 6), "SHORT ");
    EXPECT_EQ(shown.pattern(8, 8), "#.#/.#./#.#");
    for (const int x : {12, 16, 20, 24}) EXPECT_EQ(shown.pattern(x, 8), dark_interior) << "tile x " << x;
    EXPECT_EQ(shown.pattern(400, 20), tool_interiors[2]);
    for (int y = 21; y <= 23; ++y) {
        EXPECT_EQ(shown.pixel(638, y), 1);
        EXPECT_EQ(shown.pixel(639, y), 1);
    }
    for (int x = 9; x <= 11; ++x) {
        EXPECT_EQ(shown.pixel(x, 198), 1);
        EXPECT_EQ(shown.pixel(x, 199), 1);
    }
    // Right of the frame, every cell without a character is dark but the two tiles' cells.
    for (int row = 1; row <= 25; ++row)
        for (int column = 45; column <= 80; ++column) {
            const bool tile_cell = row == 3 && (column == 51 || column == 80);
            if (tile_cell || shown.text(row, column, 1) != " ") continue;
            EXPECT_EQ(lit_pixels(shown, 8 * (column - 1), 8 * (row - 1), 8 * column - 1, 8 * row - 1), 0)
                << "row " << row << ", column " << column;
        }
}

// What a text editor or `echo >>` leaves after the last record is not a record: where the next
// record would begin, blanks and line ends up to the end (or a Ctrl-Z) end the picture.
TEST(Viewer, BlanksAndLineEndsAfterTheLastRecordEndThePicture) {
    for (const std::string ending : {"\r\n", "\n", " ", "   \r\n\r\n\n ", " \r\n\x1a and what follows"}) {
        const auto run = run_tileview(",,, 2 , 8 , 40 , 21 , 344 , 192 ," + ending);
        ASSERT_EQ(run.status, 0) << ::testing::PrintToString(ending) << ": " << run.error_output;
        EXPECT_EQ(run.screen.pattern(8, 40), tool_interiors[2]) << ::testing::PrintToString(ending);
        EXPECT_EQ(run.screen.pattern(344, 192), tool_interiors[21]) << ::testing::PrintToString(ending);
        EXPECT_EQ(run.screen.text(23, 45, 20), "PRESS ANY KEY TO END") << ::testing::PrintToString(ending);
    }
}

// A word is shown whole however long it is: 300 characters start on the row below their field
// and fill three rows and 60 columns of a fourth.
TEST(Viewer, ShowsALongWordWhole) {
    const std::string word = std::string(240, 'L') + std::string(59, 'M') + "Z";
    const auto run = run_tileview(word + ",B,C,");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.screen.text(2, 1, 80), std::string(80, 'L'));
    EXPECT_EQ(run.screen.text(5, 1, 61), std::string(59, 'M') + "Z ");
    EXPECT_EQ(run.screen.text(6, 53, 2), "B ");
}

TEST(Viewer, AFileItCannotShowEndsItWithTheFatalReport) {
    struct Case {
        std::string name;
        std::optional<std::string> file;
        std::string typed;
        int error;
        bool first_record_drawn;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, "picture", 53, false},
        {"missing directory", std::nullopt, "nodir/picture", 76, false},
        {"empty file", "", "picture", 62, false},
        {"two words only", "A,B,", "picture", 62, false},
        {"cut off in a record", ",,, 2 , 8 , 40 , 3 , 12 ,", "picture", 62, true},
        {"cut off in a record, then a blank", ",,, 2 , 8 , 40 , 3 , ", "picture", 62, true},
        {"cut off after a record's first field and a line end", ",,, 2 , 8 , 40 , 3 ,\r\n", "picture", 62, true},
        {"a word past 32 767 bytes", std::string(32768, 'W') + ",,, 2 , 8 , 40 ,", "picture", 7, false},
    };
    for (const Case& c : cases) {
        RunOptions options;
        if (c.file) options.files.emplace_back("picture", *c.file);
        const auto run = run_headless("tileview", c.typed + "{enter}", options);
        const std::string report = "Error " + std::to_string(c.error) + " occurred";
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.error_output.find(report), std::string::npos) << c.name << ": standard error has " << run.error_output;
        EXPECT_TRUE(shows(run.screen, report)) << c.name;
        EXPECT_TRUE(shows(run.screen, "Hit any key to return to system")) << c.name;
        EXPECT_EQ(run.screen.pixel(3, 3), 1) << c.name << ": the frame was drawn first";
        EXPECT_EQ(run.screen.pattern(8, 40), c.first_record_drawn ? tool_interiors[2] : dark_interior) << c.name;
        EXPECT_FALSE(shows(run.screen, "PRESS ANY KEY TO END")) << c.name;
    }
}

}  // namespace
}  // namespace quillwork::testing
