// Stamping tiles, the model pixels and the cursor's steps, single and continuous.
#include <gtest/gtest.h>

#include <string>

#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

constexpr int model_x(int x) { return 552 + x / 4; }
constexpr int model_y(int y) { return 150 + y / 4; }

TEST(Stamping, EveryToolDrawsItsPatternInsideTheTileOnly) {
    // Tool t is stamped at x = 160 + 4t by the t-th step right; "+" then selects the next tool.
    const auto run = run_tilepad(repeat("{right}+", 21) + "{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    for (int tool = 1; tool <= 21; ++tool) {
        const int x = 160 + 4 * tool;
        EXPECT_EQ(run.screen.pattern(x, 100), tool_interiors[static_cast<std::size_t>(tool)]) << "tool " << tool;
        EXPECT_EQ(run.screen.pixel(model_x(x), model_y(100)), 1) << "model pixel of tool " << tool;
    }
    // The outlines between the tiles stay dark; the cursor box is on the last tile.
    for (int x = 164; x < 244; ++x) {
        EXPECT_EQ(run.screen.pixel(x, 100), 0) << "outline at x " << x;
        EXPECT_EQ(run.screen.pixel(x, 104), 0) << "outline at x " << x;
    }
    for (int x = 164; x < 244; x += 4)
        for (int y = 100; y <= 104; ++y) EXPECT_EQ(run.screen.pixel(x, y), 0) << "outline at " << x << ", " << y;
    expect_box(run.screen, 244, 100, 248, 104);
}

TEST(Stamping, AStampReplacesTheTileAndErasingDarkensTileAndModelWhateverTheTool) {
    // Tool 2 at 164, then tool 8 stamped over it; then erasing with tool 2 and with tool 21.
    const auto run = run_tilepad("+{right}{wait 1}{shot full.txt}" + repeat("+", 6) + "{left}{right}{wait 1}{shot centre.txt}" +
                                 "{tab}-{left}{right}{wait 1}{shot erased.txt}" + repeat("-", 7) + "{right}{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    EXPECT_EQ(run.shot("full.txt").pattern(164, 100), tool_interiors[2]);
    EXPECT_EQ(run.shot("centre.txt").pattern(164, 100), tool_interiors[8]) << "a stamp first clears the interior";
    const Dump erased = run.shot("erased.txt");
    EXPECT_EQ(erased.pattern(164, 100), dark_interior);
    EXPECT_EQ(erased.pixel(model_x(164), model_y(100)), 0);
    EXPECT_EQ(erased.pattern(160, 100), dark_interior) << "erasing the tile stepped over on the way";
    EXPECT_EQ(run.screen.pattern(168, 100), dark_interior) << "erasing with tool 21";
    EXPECT_EQ(run.screen.pixel(model_x(168), model_y(100)), 0);
    expect_box(run.screen, 168, 100, 172, 104);
}

TEST(Stamping, ModelPixelsReachTheFrameEdgeAndTheClearLeavesThatEdge) {
    // Along row y 100 to column 1 (x 4), whose model pixels lie on the frame's left edge; then
    // one tile up, erased, makes a gap in that edge; the clear blanks only inside the frame.
    const auto run = run_tilepad(repeat("{left}", 39) + "{wait 1}{shot left_edge.txt}{tab}{up}{wait 1}{shot gap.txt}c{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    const Dump left_edge = run.shot("left_edge.txt");
    for (int x = 4; x <= 156; x += 4) EXPECT_EQ(left_edge.pixel(model_x(x), model_y(100)), 1) << "tile x " << x;
    EXPECT_EQ(left_edge.pixel(model_x(160), model_y(100)), 0) << "the start tile was never stamped";
    EXPECT_EQ(model_x(4), 553);
    EXPECT_EQ(run.shot("gap.txt").pixel(553, model_y(96)), 0) << "an erased column-1 tile cuts the frame";

    const Dump cleared = run.screen;
    EXPECT_EQ(cleared.pixel(553, model_y(96)), 0) << "the gap stays after the clear";
    EXPECT_EQ(cleared.pixel(553, model_y(100)), 1) << "so does a white column-1 model pixel";
    EXPECT_EQ(cleared.pixel(553, model_y(92)), 1) << "and the frame edge";
    EXPECT_EQ(lit_pixels(cleared, 554, 151, 638, 198), 0);
    EXPECT_EQ(lit_pixels(cleared, 4, 4, 348, 196), 16) << "only the cursor box is left in the drawing area";
    expect_box(cleared, 4, 96, 8, 100);
    EXPECT_EQ(cleared.text(4, 52, 5), "BLACK") << "the clear keeps the colour";
    EXPECT_EQ(cleared.text(15, 51, 3), "1. ") << "and the tool";
}

TEST(Stamping, TheTopAndBottomRowsSetTheFirstAndLastModelRows) {
    const auto run = run_tilepad(repeat("{up}", 24) + "{wait 1}{shot top.txt}" + repeat("{down}", 47) + "{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    EXPECT_EQ(run.shot("top.txt").pixel(model_x(160), 151), 1);
    EXPECT_EQ(run.screen.pixel(model_x(160), 198), 1);
    EXPECT_EQ(run.screen.pattern(160, 192), tool_interiors[1]);
    EXPECT_EQ(run.screen.pattern(160, 4), tool_interiors[1]);
}

TEST(Stamping, WithThePenOffOnlyTheCursorMoves) {
    const auto run = run_tilepad(" {right}{right}{down}{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    EXPECT_EQ(lit_pixels(run.screen, 554, 151, 638, 198), 0);
    EXPECT_EQ(lit_pixels(run.screen, 4, 4, 348, 196), 16);
    expect_box(run.screen, 168, 104, 172, 108);
}

// From the start (160, 100) each direction has its edge after a known number of steps; one
// step more leaves the cursor there.
TEST(CursorSteps, StopAtEachEdgeOfTheDrawingArea) {
    struct Edge {
        std::string_view key;
        int steps;
        int x, y;    // the cursor at the edge
        int dx, dy;  // one step back from it
    };
    const Edge edges[] = {
        {"{left}", 39, 4, 100, 4, 0},
        {"{right}", 46, 344, 100, -4, 0},
        {"{up}", 24, 160, 4, 0, 4},
        {"{down}", 23, 160, 192, 0, -4},
    };
    for (const Edge& edge : edges) {
        const auto run = run_tilepad(" " + repeat(edge.key, edge.steps - 1) + "{wait 1}{shot before.txt}" + std::string(edge.key) +
                                     "{wait 1}{shot at.txt}" + std::string(edge.key) + "{wait 1}");
        ASSERT_EQ(run.status, 2) << edge.key << ": " << run.error_output;
        const Dump before = run.shot("before.txt");
        SCOPED_TRACE(edge.key);
        expect_box(before, edge.x + edge.dx, edge.y + edge.dy, edge.x + edge.dx + 4, edge.y + edge.dy + 4);
        const Dump at = run.shot("at.txt");
        for (const Dump* screen : {&at, &run.screen}) {
            expect_box(*screen, edge.x, edge.y, edge.x + 4, edge.y + 4);
            EXPECT_EQ(lit_pixels(*screen, 4, 4, 348, 196), 16) << "one cursor box, inside the frame";
        }
        expect_box(run.screen, 3, 3, 349, 197);
    }
}

TEST(CursorSteps, KeepDrawingRunsToTheEdgeUntilAKeyWhichIsThenDropped) {
    // The run's steps poll the keyboard: 60 empty polls, then "q" stops it without quitting.
    const auto run = run_tilepad("k{right}{wait 60}q{wait 1}{shot stopped.txt}{left}{wait 3}");
    ASSERT_EQ(run.status, 2) << "q only stopped the run: " << run.error_output;
    const Dump stopped = run.shot("stopped.txt");
    expect_box(stopped, 344, 100, 348, 104);
    for (int x = 164; x <= 344; x += 4) EXPECT_EQ(stopped.pattern(x, 100), tool_interiors[1]) << "tile x " << x;
    EXPECT_EQ(stopped.pixel(model_x(344), model_y(100)), 1);
    EXPECT_EQ(stopped.text(15, 51, 2), "1.");
    expect_box(run.screen, 340, 100, 344, 104);  // the next arrow is a single step again
    EXPECT_EQ(run.screen.pattern(340, 100), tool_interiors[1]);
}

TEST(CursorSteps, KeepDrawingWaitsThroughOtherKeysAndUsesTheSettingsOfThen) {
    // K, then pen off, tool 2 and black: the run that the arrow starts draws nothing.
    const auto run = run_tilepad("k +{tab}{down}{wait 30}x{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    expect_box(run.screen, 160, 192, 164, 196);
    EXPECT_EQ(lit_pixels(run.screen, 4, 4, 348, 196), 16);
    EXPECT_EQ(run.screen.text(15, 51, 2), "2.");

    const auto drawing = run_tilepad("k+{tab}{tab}{down}{wait 30}x{wait 1}");
    ASSERT_EQ(drawing.status, 2) << drawing.error_output;
    for (int y = 104; y <= 192; y += 4) EXPECT_EQ(drawing.screen.pattern(160, y), tool_interiors[2]) << "tile y " << y;
}

TEST(CursorSteps, AStepDropsTheKeyWaitingBehindIt) {
    struct Case {
        std::string_view script;
        int status;
    };
    for (const Case c : {Case{"{burst}{right}{right}{/burst}{wait 1}", 2}, Case{"{burst}{right}q{/burst}{wait 1}", 2},
                         Case{"{burst}{right}q{/burst}q", 0}}) {
        const auto run = run_tilepad(c.script);
        EXPECT_EQ(run.status, c.status) << c.script << ": " << run.error_output;
        if (c.status == 2) {
            expect_box(run.screen, 164, 100, 168, 104);
            EXPECT_EQ(run.screen.pattern(168, 100), dark_interior) << c.script << " made one step";
        }
    }
}

}  // namespace
}  // namespace quillwork::testing
