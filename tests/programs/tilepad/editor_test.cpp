// The editor's start-up screen, its status fields and the keys of its command loop.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

// Feeds scripted keystrokes to the editor in separate runs and checks the screens they leave, both
// as text rows and as pixels. A script that does not quit the editor ends with status 2 when its
// keys run out, and the final screen is then taken from the run; screens in between come from
// {shot} files, read back by name. Text rows and columns count from 1, pixels from 0. The names
// below are indexed by tool number, so entry 0 is only a filler.
constexpr std::array<std::string_view, 22> tool_names = {
    "",
    "1. EMPTY BOX     ", "2. FULL BOX ", "3. X LINES     ", "4. LEFT-TOP DOT   ", "5. LEFT-MIDDLE DOT",
    "6. LEFT-BOTTOM DOT", "7. MIDDLE-TOP DOT ", "8. CENTER DOT       ", "9. MIDDLE-BOTTOM DOT",
    "10. RIGHT-TOP DOT    ", "11. RIGHT-MIDDLE DOT", "12. RIGHT-BOTTOM DOT", "13. \\ LINE          ",
    "14. / LINE  ", "15. TOP LINE   ", "16. BOTTOM LINE", "17. LEFT LINE  ", "18. RIGHT LINE    ",
    "19. MIDDLE LINE(H)", "20. MIDDLE LINE(V)", "21. + LINE        ",
};

// The screen is 80 columns wide and columns count from 1, so a start in column 51 leaves 81 - 51 =
// 30 characters.
std::string rest_of_row(const Dump& screen, int row, int column) { return screen.text(row, column, 81 - column); }
std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

TEST(EditorStartUp, ShowsTheHelpTextFramesAndStatusFields) {
    const auto run = run_tilepad("");
    ASSERT_EQ(run.status, 2) << "the script ran out at the first poll: " << run.error_output;
    const Dump& screen = run.screen;
    ASSERT_EQ(screen.mode, 2);

    struct Line {
        int row, column;
        std::string_view text;
    };
    const Line lines[] = {
        {2, 50, "USE ARROW KEYS TO MOVE"},
        {3, 45, "PRESS <TAB> TO TURN COLOR ON AND OFF"},
        {4, 45, "COLOR: WHITE"},
        {5, 45, "PRESS \"C\" TO CLEAR SCREEN"},
        {6, 45, "PRESS \"K\" THEN AN ARROW KEY"},
        {7, 45, "TO KEEP DRAWING IN ONE DIRECTION"},
        {8, 45, "PRESS ANY KEY TO STOP DRAWING"},
        {9, 45, "STRAIGHT"},
        {10, 45, "PRESS <SPACEBAR> TO TURN ON AND"},
        {11, 45, "OFF DRAWING"},
        {12, 45, "DRAW: ON "},
        {13, 45, "PRESS '+' OR '-' TO CHANGE DRAWING"},
        {14, 45, "TOOLS"},
        {15, 45, "TOOL: 1. EMPTY BOX     "},
        {16, 45, ""},
        {17, 45, "PRESS \"S\" TO SAVE PICTURE"},
        {18, 45, "PRESS \"L\" TO LOAD PICTURE   MODEL"},
        {19, 45, "PRESS \"Q\" TO END"},
        {20, 45, "PRESS 'W' TO CHANGE WORD"},
        {21, 45, "WORD #1:"},
        {22, 45, "WORD #2:"},
        {23, 45, "WORD #3:"},
    };
    // Each row is checked in three parts, at, after and before its text, so a stray character
    // anywhere in it fails. Row 16 has an empty text: its 36 blanks from column 45 and the 44
    // before them show that the prompt line starts out empty.
    for (const Line& line : lines) {
        const int length = static_cast<int>(line.text.size());
        EXPECT_EQ(screen.text(line.row, line.column, length), line.text) << "row " << line.row;
        EXPECT_EQ(rest_of_row(screen, line.row, line.column + length), blanks(81 - line.column - length))
            << "row " << line.row << " beyond its text";
        EXPECT_EQ(screen.text(line.row, 1, line.column - 1), blanks(line.column - 1)) << "row " << line.row;
    }
    // Row 1 is held only to having some text that begins exactly in column 45; its wording is left
    // open.
    const std::string notice = screen.text(1, 45, 36);
    EXPECT_NE(notice, blanks(36)) << "the author notice is in row 1 from column 45";
    EXPECT_NE(notice.front(), ' ');
    EXPECT_EQ(screen.text(1, 1, 44), blanks(44));
    EXPECT_EQ(screen.row_text(24), blanks(80));
    EXPECT_EQ(screen.row_text(25), blanks(80));

    expect_box(screen, 3, 3, 349, 197);      // drawing area
    expect_box(screen, 553, 150, 639, 199);  // model
    expect_box(screen, 160, 100, 164, 104);  // cursor
    EXPECT_EQ(screen.pattern(160, 100), dark_interior) << "nothing is stamped at start-up";
    // The cursor box is the outline of a 5 by 5 square, 25 - 9 = 16 pixels, so one more lit pixel
    // anywhere in the area breaks the count.
    EXPECT_EQ(lit_pixels(screen, 4, 4, 348, 196), 16) << "inside the frame only the cursor box is lit";
    EXPECT_EQ(lit_pixels(screen, 554, 151, 638, 198), 0) << "the model is empty";
}

TEST(EditorStartUp, WithNoKeyTheScreenStaysAsItWasAndIgnoredKeysChangeNothing) {
    // The run without keys is the baseline. Comparing whole pixel and text rows with it also
    // catches a moved cursor box or a changed status field.
    const auto still = run_tilepad("");
    const auto idle = run_tilepad("{wait 50}");
    const auto ignored = run_tilepad("=x%{f1}{esc}{enter}{home}{bs}{code 0}{scan 59}Z{wait 3}");
    ASSERT_EQ(still.status, 2);
    for (const auto* run : {&idle, &ignored}) {
        // Status 2 also shows that none of the ignored keys ended the editor.
        ASSERT_EQ(run->status, 2) << run->error_output;
        EXPECT_EQ(run->screen.pixel_rows, still.screen.pixel_rows);
        EXPECT_EQ(run->screen.text_rows, still.screen.text_rows);
    }
}

TEST(EditorKeys, PlusAndMinusStepThroughEveryToolAndWrapAround) {
    std::string script;
    // Twenty-one steps make a full circle, so the minus keys start from tool 1 again and down_tool
    // can be counted from there.
    for (int step = 1; step <= 21; ++step) script += "+{shot up" + std::to_string(step) + ".txt}";
    for (int step = 1; step <= 21; ++step) script += "-{shot down" + std::to_string(step) + ".txt}";
    const auto run = run_tilepad(script);
    ASSERT_EQ(run.status, 2) << run.error_output;
    for (int step = 1; step <= 21; ++step) {
        const int up_tool = step % 21 + 1;          // 2, 3, ... 21, then 1
        const int down_tool = (21 - step) % 21 + 1;  // from 1: 21, 20, ... 1
        for (const auto& [shot, tool] : {std::pair{"up" + std::to_string(step), up_tool}, {"down" + std::to_string(step), down_tool}}) {
            const Dump screen = run.shot(shot + ".txt");
            const std::string_view name = tool_names[static_cast<std::size_t>(tool)];
            // The name begins in column 51, after the six characters of "TOOL: " that start in
            // column 45.
            EXPECT_EQ(screen.text(15, 51, static_cast<int>(name.size())), name) << shot;
            const std::string rest = rest_of_row(screen, 15, 51);
            // Both sides are lengths without trailing blanks, because the names carry padding of
            // their own. Tool 13 trims to 10 characters; if the end of tool 12's 20-character name
            // were still showing, the row would measure 20.
            EXPECT_EQ(rest.find_last_not_of(' ') + 1, std::string_view(name).find_last_not_of(' ') + 1)
                << shot << ": nothing of an older name stays beyond '" << name << "'";
        }
    }
}

TEST(EditorKeys, SpaceAndTabToggleTheirFlagsWithoutStamping) {
    // The keys turn the pen off and on, then the color to black and back, so each flag is seen in
    // both states. The last state has no shot and is read from the final screen.
    const auto run = run_tilepad(" {shot pen_off.txt} {shot pen_on.txt}{tab}{shot black.txt}{tab}{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    const Dump pen_off = run.shot("pen_off.txt"), pen_on = run.shot("pen_on.txt"), black = run.shot("black.txt");
    EXPECT_EQ(pen_off.text(12, 51, 3), "OFF");
    EXPECT_EQ(pen_off.text(4, 52, 5), "WHITE");
    // The blank after ON matters: it covers the last letter of OFF.
    EXPECT_EQ(pen_on.text(12, 51, 3), "ON ");
    EXPECT_EQ(black.text(4, 52, 5), "BLACK");
    EXPECT_EQ(black.text(12, 51, 3), "ON ");
    EXPECT_EQ(run.screen.text(4, 52, 5), "WHITE");
    for (const Dump* screen : {&pen_off, &pen_on, &black, &run.screen}) {
        EXPECT_EQ(screen->pattern(160, 100), dark_interior) << "a toggle stamps nothing";
        EXPECT_EQ(lit_pixels(*screen, 554, 151, 638, 198), 0);
    }
}

// Each letter key acts alike in either case; what each leaves on the screen tells them apart.
TEST(EditorKeys, LettersActAlikeInEitherCase) {
    struct Case {
        std::string_view keys;
        // 0 when the key ends the editor, 2 when the script runs out with a prompt still open. The
        // row, column and text are compared only in the second case.
        int status;
        int row, column;
        std::string_view shows;
    };
    const Case cases[] = {
        {"q", 0, 0, 0, ""},
        {"Q", 0, 0, 0, ""},
        {"s", 2, 16, 55, "Save...Name: "},
        {"S", 2, 16, 55, "Save...Name: "},
        {"l", 2, 16, 55, "Load...Name: "},
        {"L", 2, 16, 55, "Load...Name: "},
        {"w", 2, 16, 45, "WHICH WORD: #? "},
        {"W", 2, 16, 45, "WHICH WORD: #? "},
    };
    for (const Case& c : cases) {
        const auto run = run_tilepad(c.keys);
        EXPECT_EQ(run.status, c.status) << c.keys << ": " << run.error_output;
        if (c.status == 0) {
            EXPECT_EQ(run.screen.mode, 0) << c.keys << " goes back to the 80-column text screen";
            EXPECT_EQ(run.screen.width, 80);
            for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.screen.row_text(row), blanks(80)) << c.keys;
        } else {
            EXPECT_EQ(run.screen.text(c.row, c.column, static_cast<int>(c.shows.size())), c.shows) << c.keys;
        }
    }
    for (const std::string_view k : {"k", "K"}) {
        // The cursor starts at x 160 and one step moves it by 4, so reaching 344, the last tile
        // column, takes 46 steps; a plain arrow key would leave it at 164. The wait has to be long
        // enough for the cursor to get there before x stops it.
        const auto run = run_tilepad(std::string(k) + "{right}{wait 60}x{wait 1}");
        ASSERT_EQ(run.status, 2) << k;
        expect_box(run.screen, 344, 100, 348, 104);
    }
    for (const std::string_view c : {"c", "C"}) {
        // Each step stamps the tile it arrives at, here x 164 and 168, so there is something to
        // clear. Only the screen is looked at: the stored tiles outlive the clear, and a later
        // save still writes them.
        const auto run = run_tilepad("{right}{right}" + std::string(c) + "{wait 1}");
        ASSERT_EQ(run.status, 2) << c;
        EXPECT_EQ(run.screen.pattern(164, 100), dark_interior) << c << " clears the drawing area";
        EXPECT_EQ(lit_pixels(run.screen, 554, 151, 638, 198), 0) << c << " clears the model";
    }
}

}  // namespace
}  // namespace quillwork::testing
