// The program's pointer grid and cursor as the machine keeps them for the back-ends: what a
// program may ask, and what takes the grid away.
#include <gtest/gtest.h>

#include <functional>

#include "machine_fixture.h"
#include "quillwork/pointer.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// Sets a pointer grid, its cursor and its pen through the program's calls and reads them back from
// the screen's state. The order of calls matters: cursor and pen are refused while there is no
// grid, a new grid forgets the pen, and a change of mode drops both grid and pen.
class PointerTest : public MachineTest {};

TEST_F(PointerTest, TheGridAndTheCursorCellAreKeptForTheBackEnds) {
    set_screen_mode(2);
    set_pointer_grid(4, 4, 4, 4, 86, 48);
    ASSERT_TRUE(screen().pointer_grid);
    EXPECT_EQ(*screen().pointer_grid, (PointerGrid{4, 4, 4, 4, 86, 48}));
    set_pointer_cursor(160, 100);
    // Cells count from 0 at the grid's corner: (160 - 4) / 4 is 39 and (100 - 4) / 4 is 24.
    EXPECT_EQ(screen().pointer_cursor, (GridCell{39, 24}));
    // The last cell of 86 by 48: 4 + 85 * 4 is 344 and 4 + 47 * 4 is 192.
    set_pointer_cursor(344, 192);
    EXPECT_EQ(screen().pointer_cursor, (GridCell{85, 47}));
}

TEST_F(PointerTest, ThePensStateIsKeptWithTheGrid) {
    set_screen_mode(2);
    set_pointer_grid(4, 4, 4, 4, 86, 48);
    EXPECT_FALSE(screen().pointer_pen);  // not said yet
    set_pointer_pen(1);
    EXPECT_EQ(screen().pointer_pen, true);
    set_pointer_pen(0);
    EXPECT_EQ(screen().pointer_pen, false);
    set_pointer_pen(1);
    set_pointer_grid(0, 0, 8, 8, 10, 10);  // a new grid: its pen not said yet
    EXPECT_FALSE(screen().pointer_pen);
}

TEST_F(PointerTest, AModeSwitchTakesTheGridAway) {
    set_screen_mode(2);
    set_pointer_grid(4, 4, 4, 4, 86, 48);
    set_pointer_pen(1);
    set_screen_mode(1);
    EXPECT_FALSE(screen().pointer_grid);
    EXPECT_FALSE(screen().pointer_pen);
    // A grid may reach the edges exactly: 40 * 8 is 320 and 25 * 8 is 200.
    set_pointer_grid(0, 0, 8, 8, 40, 25);
    set_text_width(80);  // back to mode 2
    EXPECT_FALSE(screen().pointer_grid);
}

// The sizes just overstep: 4 + 160 * 4 is 644 of 640 pixels, 41 * 8 is 328 of 320, and 100 + 26 *
// 4 is 204 of 200. The cursor at 348 would be in column 86, one past the last.
TEST_F(PointerTest, AGridOrCursorThatCannotBeIsRefusedWithError5) {
    const struct {
        const char* name;
        int mode;
        std::function<void()> ask;
    } cases[] = {
        {"a grid on the text screen", 0, [] { set_pointer_grid(0, 0, 8, 8, 10, 10); }},
        {"a grid past the right edge", 2, [] { set_pointer_grid(4, 4, 4, 4, 160, 48); }},
        {"a grid past the right edge of the 320-pixel screen", 1, [] { set_pointer_grid(0, 0, 8, 8, 41, 25); }},
        {"a grid past the bottom", 2, [] { set_pointer_grid(0, 100, 4, 4, 10, 26); }},
        {"cells of no size", 2, [] { set_pointer_grid(0, 0, 0, 4, 10, 10); }},
        {"a negative corner", 2, [] { set_pointer_grid(-4, 0, 4, 4, 10, 10); }},
        {"a cursor without a grid", 2, [] { set_pointer_cursor(0, 0); }},
        {"a pen without a grid", 2, [] { set_pointer_pen(1); }},
        {"a cursor between corners", 2, [] { set_pointer_grid(4, 4, 4, 4, 86, 48); set_pointer_cursor(6, 4); }},
        {"a cursor past the grid", 2, [] { set_pointer_grid(4, 4, 4, 4, 86, 48); set_pointer_cursor(348, 4); }},
        {"a cursor before the grid", 2, [] { set_pointer_grid(4, 4, 4, 4, 86, 48); set_pointer_cursor(0, 4); }},
    };
    for (const auto& [name, mode, ask] : cases) {
        SCOPED_TRACE(name);
        // A fresh machine for each case, so no grid is left over from the one before.
        start("");
        set_screen_mode(static_cast<float>(mode));
        EXPECT_EQ(error_of(ask), 5);
    }
}

}  // namespace
}  // namespace quillwork::testing
