// Painting the text screen on a terminal: the first paint clears and draws everything, later
// paints rewrite only the cells that changed, in code page 437 mapped to UTF-8.
#include <gtest/gtest.h>

#include <cstring>

#include "terminal/terminal_painter.h"

namespace quillwork {
namespace {

void put(Screen& screen, int row, int column, std::string_view text) {
    for (const char c : text) screen.characters[(row - 1) * max_columns + (column++ - 1)] = static_cast<std::uint8_t>(c);
    ++screen.version;
}

TEST(TerminalPainter, TheFirstPaintClearsTheTerminalAndDrawsWhatIsWritten) {
    Screen screen;
    put(screen, 1, 1, "HI");
    put(screen, 22, 79, "\xc9\xbb");  // ╔╗ in the last columns
    TerminalPainter painter;
    EXPECT_EQ(painter.paint(screen), "\x1b[0m\x1b[H\x1b[2J\x1b[1;1HHI\x1b[22;79H╔╗");
    EXPECT_TRUE(painter.knows_terminal());
}

TEST(TerminalPainter, AnUnchangedScreenPaintsNothing) {
    Screen screen;
    put(screen, 5, 10, "SAME");
    TerminalPainter painter;
    painter.paint(screen);
    EXPECT_EQ(painter.paint(screen), "");
}

TEST(TerminalPainter, OnlyTheChangedCellsAreRewritten) {
    Screen screen;
    put(screen, 3, 1, "COLOR: WHITE");
    TerminalPainter painter;
    painter.paint(screen);
    put(screen, 3, 8, "BLACK");
    EXPECT_EQ(painter.paint(screen), "\x1b[3;8HBLACK");
    put(screen, 3, 8, "BLUE ");  // "BL" is there already
    EXPECT_EQ(painter.paint(screen), "\x1b[3;10HUE ");
}

TEST(TerminalPainter, ShortStretchesBetweenChangesAreRewrittenLongOnesJumpedOver) {
    Screen screen;
    TerminalPainter painter;
    painter.paint(screen);
    put(screen, 2, 1, "A");
    put(screen, 2, 4, "B");   // two unchanged cells between: cheaper to rewrite them
    put(screen, 2, 30, "C");  // far away: a cursor move
    EXPECT_EQ(painter.paint(screen), "\x1b[2;1HA  B\x1b[2;30HC");
}

TEST(TerminalPainter, ClearedCellsBecomeBlanksAndCodeZeroIsABlank) {
    Screen screen;
    put(screen, 25, 1, "END");
    TerminalPainter painter;
    painter.paint(screen);
    screen.characters.fill(0);
    ++screen.version;
    EXPECT_EQ(painter.paint(screen), "\x1b[25;1H   ");
}

TEST(TerminalPainter, ControlCodesShowTheirGlyphs) {
    Screen screen;
    put(screen, 1, 1, "\x01\x03\x7f");
    TerminalPainter painter;
    painter.forget();
    EXPECT_EQ(painter.paint(screen), "\x1b[0m\x1b[H\x1b[2J\x1b[1;1H☺♥⌂");
}

TEST(TerminalPainter, TheFortyColumnScreenUsesTheFirstFortyColumns) {
    Screen screen;
    screen.columns = 40;
    put(screen, 1, 40, "X");
    put(screen, 1, 41, "Y");  // left over from the 80-column screen: not shown
    TerminalPainter painter;
    EXPECT_EQ(painter.paint(screen), "\x1b[0m\x1b[H\x1b[2J\x1b[1;40HX");
}

TEST(TerminalPainter, AfterForgetEverythingIsDrawnAgain) {
    Screen screen;
    put(screen, 10, 5, "KEEP");
    TerminalPainter painter;
    painter.paint(screen);
    painter.forget();
    EXPECT_EQ(painter.paint(screen), "\x1b[0m\x1b[H\x1b[2J\x1b[10;5HKEEP");
}

}  // namespace
}  // namespace quillwork
