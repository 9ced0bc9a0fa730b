// The pointer's walk over a program's grid, on tilepad's grid of 86 × 48 tiles of 4 × 4 pixels
// from (4, 4): the arrows a press or a drag gives, taken by a program that steps its cursor one
// cell per arrow and stops at the grid's edges, as tilepad does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "quillwork/keyboard.h"
#include "shared/pointer_walk.h"

namespace quillwork {
namespace {

constexpr PointerGrid tile_grid{4, 4, 4, 4, 86, 48};

// A pixel inside the tile at the cell.
std::pair<int, int> inside(GridCell cell) { return {4 + 4 * cell.column + 1, 4 + 4 * cell.row + 2}; }

class Program {
public:
    explicit Program(GridCell cursor) {
        screen.mode = 2;
        screen.pointer_grid = tile_grid;
        screen.pointer_cursor = cursor;
    }

    // Takes every arrow the walk gives, one step each (`steps_for_first` for the first, as a
    // run after K goes on), and writes them down as R, L, U and D.
    std::string take_arrows(int steps_for_first = 1) {
        std::string taken;
        for (int count = 0; walk.walking() && count < 1000; ++count) {
            const std::string arrow = walk.next_arrow();
            if (arrow.empty()) break;
            taken += letter(arrow);
            for (int step = 0; step < (count == 0 ? steps_for_first : 1); ++step) step_cursor(arrow);
        }
        return taken;
    }

    Screen screen;
    PointerWalk walk{screen};

private:
    static char letter(const std::string& arrow) {
        if (arrow == extended_key(scan_right)) return 'R';
        if (arrow == extended_key(scan_left)) return 'L';
        if (arrow == extended_key(scan_up)) return 'U';
        if (arrow == extended_key(scan_down)) return 'D';
        return '?';
    }
    void step_cursor(const std::string& arrow) {
        GridCell& at = screen.pointer_cursor;
        switch (letter(arrow)) {
            case 'R': at.column = std::min(at.column + 1, tile_grid.columns - 1); break;
            case 'L': at.column = std::max(at.column - 1, 0); break;
            case 'D': at.row = std::min(at.row + 1, tile_grid.rows - 1); break;
            case 'U': at.row = std::max(at.row - 1, 0); break;
            default: break;
        }
    }
};

constexpr GridCell start{39, 24};  // tilepad's cursor at (160, 100)

std::string repeated(char letter, int count) { return std::string(static_cast<std::size_t>(count), letter); }

struct PressCase {
    const char* name;
    int x, y;  // screen pixel pressed
    std::string arrows;
    GridCell end;
};

TEST(PointerWalk, APressWalksTheCursorToTheTileUnderIt) {
    const PressCase cases[] = {
        {"right", inside({44, 24}).first, inside({44, 24}).second, "RRRRR", {44, 24}},
        {"up", inside({39, 21}).first, inside({39, 21}).second, "UUU", {39, 21}},
        {"diagonal down-right as a staircase", inside({42, 27}).first, inside({42, 27}).second, "RDRDRD", {42, 27}},
        {"diagonal up-left", inside({37, 22}).first, inside({37, 22}).second, "LULU", {37, 22}},
        {"a shallow line keeps near it", inside({45, 26}).first, inside({45, 26}).second, "RRDRRRDR", {45, 26}},
        {"the tile's top-left outline pixel is the tile's", 4 + 4 * 41, 4 + 4 * 24, "RR", {41, 24}},
        {"the last pixel column of the grid", 347, inside({0, 24}).second, repeated('R', 46), {85, 24}},
        {"the cursor's own tile", inside(start).first, inside(start).second, "", start},
        {"the drawing's frame, left of the grid", 3, 100, "", start},
        {"the frame right of the grid", 348, 100, "", start},
        {"below the grid", 100, 196, "", start},
        {"the model box beside the drawing", 600, 170, "", start},
    };
    for (const auto& [name, x, y, arrows, end] : cases) {
        SCOPED_TRACE(name);
        Program program(start);
        program.walk.press(x, y);
        program.walk.release();
        EXPECT_EQ(program.take_arrows(), arrows);
        EXPECT_EQ(program.screen.pointer_cursor, end);
        EXPECT_FALSE(program.walk.walking());
    }
}

TEST(PointerWalk, TheGridsFarCornerIsReachedInTheShortestWalk) {
    Program program(start);
    program.walk.press(4, 4);  // the top-left pixel of the top-left tile
    const std::string taken = program.take_arrows();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 'L'), 39);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 'U'), 24);
    EXPECT_EQ(taken.size(), 63u);
    EXPECT_EQ(program.screen.pointer_cursor, (GridCell{0, 0}));
}

TEST(PointerWalk, ADragWalksAlongThePointersPathAndKeepsToTheEdgeOutsideTheGrid) {
    Program program(start);
    const auto [x, y] = inside(start);
    program.walk.press(x, y);
    program.walk.drag(x + 1, y);  // still the same tile: nothing to walk
    EXPECT_FALSE(program.walk.walking());
    program.walk.drag(inside({41, 24}).first, inside({41, 24}).second);
    program.walk.drag(inside({41, 26}).first, inside({41, 26}).second);
    EXPECT_EQ(program.take_arrows(), "RRDD");
    program.walk.drag(-50, inside({41, 26}).second);  // off the screen to the left
    EXPECT_EQ(program.take_arrows(), repeated('L', 41));
    program.walk.drag(-50, 500);  // below and left: the bottom-left tile
    EXPECT_EQ(program.take_arrows(), repeated('D', 21));
    EXPECT_EQ(program.screen.pointer_cursor, (GridCell{0, 47}));
    program.walk.release();
    program.walk.drag(inside(start).first, inside(start).second);
    EXPECT_FALSE(program.walk.walking()) << "a move after the button came up is not followed";
}

TEST(PointerWalk, ADragThatStartsOffTheGridIsNotFollowed) {
    Program program(start);
    program.walk.press(600, 170);
    program.walk.drag(inside({41, 24}).first, inside({41, 24}).second);
    EXPECT_FALSE(program.walk.walking());
}

TEST(PointerWalk, TheWalkIsDrawnWhileItIsTakenSoAQuickDragLosesNoCorner) {
    Program program(start);
    program.walk.press(inside({42, 24}).first, inside({42, 24}).second);
    program.walk.drag(inside({42, 21}).first, inside({42, 21}).second);
    program.walk.drag(inside({39, 21}).first, inside({39, 21}).second);
    EXPECT_EQ(program.take_arrows(), "RRRUUULLL") << "every corner of the path is reached in turn";
}

TEST(PointerWalk, AnArrowTheProgramTakesFurtherStillEndsOnTheTarget) {
    Program program(start);
    program.walk.press(inside({45, 27}).first, inside({45, 27}).second);
    const std::string taken = program.take_arrows(3);  // a run after K: the first arrow goes three tiles
    EXPECT_EQ(program.screen.pointer_cursor, (GridCell{45, 27}));
    EXPECT_LT(taken.size(), 9u);
}

TEST(PointerWalk, NothingIsWalkedWithoutAGridOrWhileALineIsTyped) {
    Program no_grid(start);
    no_grid.screen.pointer_grid.reset();
    no_grid.walk.press(inside({41, 24}).first, inside({41, 24}).second);
    EXPECT_FALSE(no_grid.walk.walking());

    Program typing(start);
    typing.walk.press(inside({41, 24}).first, inside({41, 24}).second);
    typing.screen.input_cursor = CellPosition{16, 45};  // a line input began before the walk was taken
    EXPECT_FALSE(typing.walk.walking());
    EXPECT_EQ(typing.walk.next_arrow(), "");
    typing.screen.input_cursor.reset();
    EXPECT_FALSE(typing.walk.walking()) << "the walk was dropped, not kept for after the line";
    typing.walk.press(inside({41, 24}).first, inside({41, 24}).second);
    EXPECT_EQ(typing.take_arrows(), "RR");
}

}  // namespace
}  // namespace quillwork
