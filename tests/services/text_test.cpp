// Text on the screen: glyphs as whole cells, the cursor's wrapping and scrolling, number text,
// tabbing, and the display modes that hold the text grid.
#include <cstring>

#include "glyphs.h"
#include "machine_fixture.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// Draws text through the public screen calls, then reads back the three things a write changes:
// the pixels, the character grid and the cursor. Rows and columns count from 1 while pixels count
// from 0, so text row r covers pixel rows (r - 1) * 8 to r * 8 - 1. Tests that depend on 40 or 80
// columns mostly choose a mode first, because a change of mode clears the picture and homes the
// cursor.
class Text : public MachineTest {
protected:
    // The cell's 8×8 pixels as glyph rows (bit 7 leftmost), a pixel counting when nonzero.
    std::array<std::uint8_t, 8> cell_rows(int row, int column) {
        std::array<std::uint8_t, 8> rows{};
        const int width = screen().cell_width();
        // Takes one pixel for each glyph column: in a cell 16 pixels wide the step is 2, so x = 3
        // reads the seventh pixel of the cell.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (screen().pixel((column - 1) * width + x * (width / 8), (row - 1) * 8 + y))
                    rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
        return rows;
    }
    CellPosition cursor() { return screen().cursor; }
};

TEST_F(Text, AGlyphReplacesItsWholeCellInTheForegroundColour) {
    set_screen_mode(1);
    fill_box(0, 0, 15, 7, 1);  // the cells of row 1, columns 1 and 2, in colour 1
    move_cursor(1, 1);
    write_text("A", LineEnd::no);
    EXPECT_EQ(cell_rows(1, 1), glyphs['A']);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Clear glyph bits must give 0, not the 1 of the box beneath, which shows that the
            // background is painted too.
            const int expected = (glyphs['A'][y] >> (7 - x)) & 1 ? 3 : 0;
            ASSERT_EQ(screen().pixel(x, y), expected) << "pixel " << x << ", " << y;
        }
    EXPECT_EQ(screen().pixel(8, 0), 1) << "the next cell is untouched";
    EXPECT_EQ(screen().character(1, 1), 'A');
    EXPECT_EQ(cursor(), (CellPosition{1, 2}));
}

TEST_F(Text, WritesFromTheCursorAndWrapsAtTheEndOfARow) {
    set_screen_mode(2);
    move_cursor(3, 78);
    write_text("abc", LineEnd::no);
    EXPECT_EQ(screen().character(3, 80), 'c');
    EXPECT_EQ(cursor(), (CellPosition{4, 1})) << "filling column 80 moves the cursor on";
    move_cursor(3, 79);
    write_text("xyz", LineEnd::no);
    EXPECT_EQ(screen().character(4, 1), 'x') << "three letters do not fit in columns 79-80: they start on row 4";
    // The b is left from the first write: the text moved down whole and put nothing in column 79.
    EXPECT_EQ(screen().character(3, 79), 'b');
    EXPECT_EQ(cursor(), (CellPosition{4, 4}));

    move_cursor(5, 1);
    // Longer than a row, so it has to be split: 80 letters fill row 5 and two go to row 6, leaving
    // the cursor in column 3.
    write_text(std::string(82, 'x'), LineEnd::no);
    EXPECT_EQ(screen().character(5, 80), 'x');
    EXPECT_EQ(screen().character(6, 2), 'x');
    EXPECT_EQ(cursor(), (CellPosition{6, 3}));
}

TEST_F(Text, ALineEndRightAfterAFullRowAddsNoEmptyRow) {
    move_cursor(3, 45);
    write_text(std::string(36, '-'), LineEnd::yes);  // ends in column 80
    // 45 + 36 - 1 = 80, so the wrap has already moved the cursor to row 4, and the line end must
    // not move it to row 5.
    EXPECT_EQ(cursor(), (CellPosition{4, 1}));
    write_text("next", LineEnd::yes);
    EXPECT_EQ(cursor(), (CellPosition{5, 1}));
}

TEST_F(Text, ATextThatDoesNotFitTheRestOfTheRowStartsOnTheNext) {
    set_screen_mode(1);  // 40 columns
    // From column 10, 31 letters end exactly in column 40 and stay, while 32 would need column 41
    // and move down. The 45 letters fit no row, so they start where the cursor is.
    const struct {
        int column;
        std::size_t length;
        CellPosition first_cell;
    } cases[] = {{10, 31, {10, 10}}, {10, 32, {11, 1}}, {1, 45, {10, 1}}, {40, 1, {10, 40}}};
    for (const auto& c : cases) {
        clear_screen();
        move_cursor(10, static_cast<float>(c.column));
        write_text(std::string(c.length, 'n'), LineEnd::no);
        EXPECT_EQ(screen().character(c.first_cell.row, c.first_cell.column), 'n')
            << c.length << " characters from column " << c.column;
        // A blank to the left proves that the text starts in this cell and not earlier; column 1
        // has no such neighbour.
        if (c.first_cell.column > 1) {
            EXPECT_EQ(screen().character(c.first_cell.row, c.first_cell.column - 1), 0);
        }
    }
}

TEST_F(Text, WritingPastRow25ScrollsTextAndPicture) {
    set_screen_mode(2);
    move_cursor(2, 1);
    write_text("second", LineEnd::no);
    plot_point(5, 12, 1);  // in row 2
    move_cursor(25, 1);
    write_text("last", LineEnd::yes);
    EXPECT_EQ(cursor(), (CellPosition{25, 1}));
    EXPECT_EQ(screen().character(1, 1), 's');
    EXPECT_EQ(screen().character(24, 1), 'l');
    EXPECT_EQ(screen().character(25, 1), 0);
    // One text row is 8 pixels, so the point at y = 12 is now at y = 4.
    EXPECT_EQ(screen().pixel(5, 4), 1) << "the picture moved up one text row";
    EXPECT_EQ(screen().pixel(5, 12), 0);
}

TEST_F(Text, NumbersAreWrittenAsNumberText) {
    move_cursor(1, 1);
    write_number(5, LineEnd::no);
    // The 5 takes three columns, its digit and a blank on either side. In -12 the sign stands in
    // place of the leading blank, so it fills columns 4 to 7 with its trailing blank.
    EXPECT_EQ(cursor(), (CellPosition{1, 4}));
    write_number(-12, LineEnd::no);
    EXPECT_EQ(screen().character(1, 4), '-');
    EXPECT_EQ(screen().character(1, 6), '2');
    EXPECT_EQ(cursor(), (CellPosition{1, 8}));
    write_number(2.5f, LineEnd::yes);
    EXPECT_EQ(cursor(), (CellPosition{2, 1}));
}

TEST_F(Text, TabToColumnWritesBlanksOrStartsANewRow) {
    const struct {
        int from_column;
        float target;
        CellPosition expected;
    } cases[] = {{1, 10, {1, 10}}, {10, 10, {1, 10}}, {15, 10, {2, 10}}, {1, 90, {1, 10}}, {1, 80, {1, 80}}};
    // A target past the row's width wraps round within it: 90 - 80 = 10. Moving to column 80
    // writes blanks only up to 79, so the cursor stays on row 1.
    for (const auto& c : cases) {
        move_cursor(1, static_cast<float>(c.from_column));
        tab_to_column(c.target);
        EXPECT_EQ(cursor(), c.expected) << "from column " << c.from_column << " to " << c.target;
    }
}

TEST_F(Text, CursorPositionsAreRoundedAndChecked) {
    // Halves go to the even number, so 2.5 gives row 2 and 3.5 gives column 4.
    move_cursor(2.5f, 3.5f);
    EXPECT_EQ(cursor(), (CellPosition{2, 4}));
    EXPECT_EQ(error_of([] { move_cursor(0, 1); }), 5);
    EXPECT_EQ(error_of([] { move_cursor(26, 1); }), 5);
    EXPECT_EQ(error_of([] { move_cursor(1, 81); }), 5);
    set_screen_mode(1);
    // The column limit follows the mode: 41 is refused here although it is valid with 80 columns.
    EXPECT_EQ(error_of([] { move_cursor(1, 41); }), 5);
    EXPECT_EQ(error_of([] { move_cursor(25, 40); }), 0);
}

TEST_F(Text, ASwitchToTheCurrentModeKeepsThePicture) {
    set_screen_mode(2);
    plot_point(10, 10, 1);
    move_cursor(5, 5);
    // Asking for the mode already set must neither clear nor home, unlike the real change to mode
    // 1 below.
    set_screen_mode(2);
    EXPECT_EQ(screen().pixel(10, 10), 1);
    EXPECT_EQ(cursor(), (CellPosition{5, 5}));
    set_screen_mode(1);
    EXPECT_EQ(screen().pixel(10, 10), 0);
    EXPECT_EQ(cursor(), (CellPosition{1, 1}));
    EXPECT_EQ(screen().columns, 40);
    EXPECT_EQ(error_of([] { set_screen_mode(3); }), 5);
}

TEST_F(Text, TextWidthSwitchesBetweenTheGraphicsModes) {
    set_screen_mode(1);
    plot_point(3, 3, 2);
    set_text_width(40);
    EXPECT_EQ(screen().pixel(3, 3), 2) << "40 columns keep mode 1";
    set_text_width(80);
    EXPECT_EQ(screen().mode, 2);
    EXPECT_EQ(screen().columns, 80);
    EXPECT_EQ(screen().pixel(3, 3), 0);
    set_screen_mode(0);
    // Mode 0 already has 80 columns, so it stays and does not become mode 2 as mode 1 did.
    set_text_width(80);
    EXPECT_EQ(screen().mode, 0);
    EXPECT_EQ(error_of([] { set_text_width(60); }), 5);
}

TEST_F(Text, ClearBlanksTextAndPixelsAndHomesTheCursor) {
    set_screen_mode(2);
    move_cursor(4, 4);
    write_text("hi", LineEnd::no);
    draw_line(0, 0, 639, 199, 1);
    clear_screen();
    EXPECT_EQ(cursor(), (CellPosition{1, 1}));
    EXPECT_EQ(screen().character(4, 4), 0);
    // Counts over the whole picture, since the diagonal line crossed far more than the cells that
    // held text.
    EXPECT_EQ(std::count(screen().pixels.begin(), screen().pixels.end(), 1), 0);
}

}  // namespace
}  // namespace quillwork::testing
