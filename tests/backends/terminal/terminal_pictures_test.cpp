// The terminal's graphics in pieces: its answers read out of the bytes it sends, the whole
// scale of the 4:3 picture for the room there is, the changed cells joined into rectangles,
// and the character cells (a written character shown as itself until drawn over, a single
// pixel keeping its quarter lit).
#include <gtest/gtest.h>

#include <cstring>

#include "glyphs.h"
#include "terminal/cell_picture.h"
#include "terminal/pixel_picture.h"
#include "terminal/sixel_image.h"
#include "terminal/terminal_probe.h"

namespace quillwork {
namespace {

struct AnswerCase {
    const char* what;
    std::string bytes;
    TerminalGraphics graphics;
    bool fence;
    std::string typed;
    PixelSize cell, largest;
};

TEST(TerminalAnswers, AreReadOutOfTheBytesAndEveryOtherByteIsTyped) {
    const AnswerCase cases[] = {
        {"a sixel terminal's attributes", "\x1b[?62;4;22c", TerminalGraphics::sixel, true, "", {}, {}},
        {"attributes without 4", "\x1b[?62;22;41c", TerminalGraphics::cells, true, "", {}, {}},
        {"a 4 that is not a feature", "\x1b[?4c", TerminalGraphics::cells, true, "", {}, {}},
        {"the kitty reply, then the attributes", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", TerminalGraphics::kitty, true, "", {}, {}},
        {"a kitty error is no kitty", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62c", TerminalGraphics::cells, true, "", {}, {}},
        {"a kitty reply after the attributes is too late", "\x1b[?62c\x1b_Gi=31;OK\x1b\\", TerminalGraphics::cells, true, "", {}, {}},
        {"the cell size", "\x1b[6;20;10t\x1b[?62c", TerminalGraphics::cells, true, "", {10, 20}, {}},
        {"the window size over 100×40 cells", "\x1b[4;520;600t\x1b[?62c", TerminalGraphics::cells, true, "", {6, 13}, {}},
        {"the sixel limit", "\x1b[?2;0;1000;800S\x1b[?62;4c", TerminalGraphics::sixel, true, "", {}, {1000, 800}},
        {"keys before, between and after", "a\x1b[A\x1b[?62;4cb\x1b[1;5D", TerminalGraphics::sixel, true, "a\x1b[Ab\x1b[1;5D", {}, {}},
        {"no answer at all", "xyz", TerminalGraphics::cells, false, "xyz", {}, {}},
        {"an answer cut off", "\x1b[?62;4", TerminalGraphics::cells, false, "\x1b[?62;4", {}, {}},
        {"long attributes, a real terminal's", "\x1b[?64;1;2;4;6;9;15;16;17;18;21;22;28c", TerminalGraphics::sixel, true, "", {}, {}},
        {"a cell of a million pixels is not believed", "\x1b[6;1000000;1000000t\x1b[?62c", TerminalGraphics::cells, true, "", {}, {}},
        {"nor a cell of none", "\x1b[6;0;0t\x1b[?62c", TerminalGraphics::cells, true, "", {}, {}},
        {"nor a window of 100 million pixels", "\x1b[4;99999999;99999999t\x1b[?62c", TerminalGraphics::cells, true, "", {}, {}},
        {"a cell of 256 pixels is", "\x1b[6;256;256t\x1b[?62c", TerminalGraphics::cells, true, "", {256, 256}, {}},
        {"a sixel limit past the largest screens", "\x1b[?2;0;1000000;1000000S\x1b[?62;4c", TerminalGraphics::sixel, true, "",
         {}, {largest_terminal_picture.width, largest_terminal_picture.height}},
    };
    for (const AnswerCase& c : cases) {
        for (const bool byte_by_byte : {false, true}) {
            ReplyReader reader(100, 40);
            if (byte_by_byte)
                for (const char byte : c.bytes) reader.feed(std::string_view(&byte, 1));
            else
                reader.feed(c.bytes);
            const TerminalAbilities found = reader.abilities();
            const std::string how = std::string(c.what) + (byte_by_byte ? ", byte by byte" : "");
            EXPECT_EQ(found.graphics, c.graphics) << how;
            EXPECT_EQ(reader.fence_seen(), c.fence) << how;
            EXPECT_EQ(found.typed, c.typed) << how;
            EXPECT_EQ(found.cell.width, c.cell.width) << how;
            EXPECT_EQ(found.cell.height, c.cell.height) << how;
            EXPECT_EQ(found.largest_sixel.width, c.largest.width) << how;
            EXPECT_EQ(found.largest_sixel.height, c.largest.height) << how;
        }
    }
}

TEST(TerminalAnswers, TheSettingNamesTheThreeWays) {
    EXPECT_EQ(graphics_named("sixel"), TerminalGraphics::sixel);
    EXPECT_EQ(graphics_named("kitty"), TerminalGraphics::kitty);
    EXPECT_EQ(graphics_named("cells"), TerminalGraphics::cells);
    EXPECT_EQ(graphics_named("Sixel"), std::nullopt);
    EXPECT_EQ(graphics_named(""), std::nullopt);
}

TEST(PictureScale, IsTheLargestAt4By3ThatFitsWithEveryRowShown) {
    struct Case {
        int width;
        PixelSize room;
        PictureScale scale;
    };
    const Case cases[] = {
        {640, {800, 480}, {1, 480}},     // 640×480: every row twice or three times
        {320, {800, 480}, {2, 480}},     // 640×480
        {640, {1920, 1040}, {2, 960}},   // 1280×960
        {320, {1920, 1040}, {4, 960}},   // 1280×960, not the flatter 1600×1040
        {320, {660, 429}, {1, 240}},     // 320×240 at 4:3 rather than 640×429 at 1.49
        {640, {660, 429}, {1, 429}},     // no 4:3 fits: the nearest, every row still shown
        {640, {700, 300}, {1, 300}},     // the same, flatter still
        {640, {639, 1000}, {0, 0}},      // too narrow
        {640, {700, 199}, {0, 0}},       // too low: a row would be lost
        {320, {480, 312}, {1, 240}},     // 320×240 in a small xterm
    };
    for (const Case& c : cases) {
        const PictureScale scale = choose_scale(c.width, 200, c.room);
        EXPECT_EQ(scale.x, c.scale.x) << c.width << " in " << c.room.width << "x" << c.room.height;
        EXPECT_EQ(scale.height, c.scale.height) << c.width << " in " << c.room.width << "x" << c.room.height;
    }
}

// Every screen row takes its share of the height, to within one terminal pixel, for every
// height a picture may get: none lost, none shown far from its place.
TEST(PictureScale, RowsAreSpreadEachWithinOnePixelOfItsShare) {
    const Frame frame;
    for (int height = 200; height <= 1200; ++height) {
        const ScaledPicture picture{frame, {1, height}};
        for (int row = 0; row < 200; ++row) {
            const double share_top = row * height / 200.0, share_bottom = (row + 1) * height / 200.0;
            const int top = picture.first_row(row), bottom = picture.first_row(row + 1);
            ASSERT_LT(top, bottom) << "row " << row << " is lost at height " << height;
            EXPECT_LT(std::abs(top - share_top), 1.0) << "row " << row << " at height " << height;
            EXPECT_LT(std::abs(bottom - share_bottom), 1.0) << "row " << row << " at height " << height;
            for (int y = top; y < bottom; ++y) ASSERT_EQ(picture.screen_row(y), row) << "terminal row " << y;
        }
    }
}

Screen graphics_screen(int mode) {
    Screen screen;
    screen.mode = mode;
    screen.columns = mode == 1 ? 40 : 80;
    return screen;
}

TEST(PixelPicture, SendsEverythingFirstThenOnlyTheCellsThatChanged) {
    Screen screen = graphics_screen(2);
    PixelPicture picture;
    ASSERT_TRUE(picture.lay_out(screen, {8, 16}, 100, 31, {}));  // 640×480: 80×30 cells
    const auto first = picture.changes(screen);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].width, 640);
    EXPECT_EQ(first[0].height, 480);
    EXPECT_EQ(picture.rows_covered(), 30);
    EXPECT_TRUE(picture.changes(screen).empty()) << "nothing changed";

    screen.row(100)[163] = 1;  // shown at y 240-242: cell row 16, column 21
    screen.row(10)[600] = 1;   // far off: a picture of its own
    screen.row(100)[180] = 1;  // two cells on from the first: joined to it
    const auto next = picture.changes(screen);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].row, 2);
    EXPECT_EQ(next[0].column, 76);
    EXPECT_EQ(next[1].row, 16);
    EXPECT_EQ(next[1].column, 21);
    EXPECT_EQ(next[1].x, 160);
    EXPECT_EQ(next[1].y, 240);
    EXPECT_EQ(next[1].width, 24) << "columns 21 to 23";
    EXPECT_EQ(next[1].height, 16);

    screen.input_cursor = CellPosition{3, 5};
    const auto cursor = picture.changes(screen);
    ASSERT_EQ(cursor.size(), 1u) << "the line-input cursor is drawn into the picture";
    EXPECT_EQ(picture.picture().frame.pixels[23 * plane_width + 32], 1);
    EXPECT_FALSE(picture.lay_out(screen, {8, 16}, 79, 31, {})) << "640 pixels do not fit in 632";
}

// A part that starts and ends inside a screen pixel (cells of 7 pixels over a scale of 2) still
// defines the register of every colour it paints, the last column's too.
TEST(SixelImage, APartCutInsideAScreenPixelDefinesEveryColourItPaints) {
    Frame frame;
    frame.palette = {Rgb{0, 0, 0}, Rgb{0x55, 0xFF, 0xFF}, Rgb{0xFF, 0x55, 0xFF}, Rgb{0xFF, 0xFF, 0xFF}};
    frame.pixels[4] = 3;  // screen column 4: terminal columns 8 and 9 at scale 2
    const ScaledPicture picture{frame, {2, 400}};  // 2 across, the 200 rows in 400
    const std::string image = sixel_image(picture, {7, 0, 2, 6, 1, 2});  // terminal columns 7 and 8
    EXPECT_NE(image.find("#3;2;100;100;100"), std::string::npos) << "white is painted but never defined";
    EXPECT_NE(image.find("#0;2;0;0;0"), std::string::npos);
}

// A terminal that says it is huge gets a picture no larger than the largest screens, and a
// product of its sizes that overflows no int.
TEST(PixelPicture, AHugeTerminalGetsAPictureOfTheLargestScreenAtMost) {
    Screen screen = graphics_screen(2);
    PixelPicture picture;
    ASSERT_TRUE(picture.lay_out(screen, {256, 256}, 65535, 65535, {}));
    const auto parts = picture.changes(screen);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_LE(parts[0].width, largest_terminal_picture.width);
    EXPECT_LE(parts[0].height, largest_terminal_picture.height);
    EXPECT_GE(parts[0].width, 640 * 4) << "the room is still the largest screen's, not none";
}

// The cell (row, column) of the painted bytes' terminal, as the paint leaves it: every cell is
// written once in a full paint, so the last write to it is found after its cursor move.
std::string painted(const std::string& bytes, int row, int column) {
    const std::string move = "\x1b[" + std::to_string(row) + ";1H";
    std::size_t at = bytes.rfind(move);
    if (at == std::string::npos) return "?";
    at += move.size();
    std::string out;
    for (int c = 1; c <= column && at < bytes.size();) {
        if (bytes[at] == '\x1b') {
            at = bytes.find('m', at) + 1;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const std::size_t size = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : 3;
        if (c == column) out = bytes.substr(at, size);
        at += size;
        ++c;
    }
    return out;
}

void write_glyph(Screen& screen, int row, int column, std::uint8_t code, std::uint8_t ink, std::uint8_t paper) {
    screen.characters[(row - 1) * max_columns + (column - 1)] = code;
    for (int line = 0; line < 8; ++line)
        for (int x = 0; x < 8; ++x)
            screen.row((row - 1) * 8 + line)[(column - 1) * 8 + x] = (glyphs[code][line] >> (7 - x)) & 1 ? ink : paper;
}

TEST(CellPicture, WrittenCharactersShowAsThemselvesUntilDrawnOver) {
    Screen screen = graphics_screen(2);
    write_glyph(screen, 1, 1, 'A', 1, 0);
    write_glyph(screen, 1, 2, 'B', 1, 0);
    screen.row(3)[8 + 7] ^= 1;            // a pixel drawn over the B
    screen.row(17)[3] = 1;                // one pixel of the picture, at (3, 17): row 3, top left quarter
    CellPicture cells(ColourDepth::sixteen);
    const std::string bytes = cells.paint(screen, 80, 25);
    EXPECT_EQ(painted(bytes, 1, 1), "A");
    EXPECT_NE(painted(bytes, 1, 2), "B") << "a drawn-over character shows as blocks";
    EXPECT_EQ(painted(bytes, 3, 1), "\u2598") << "a single pixel lights its quarter";
    EXPECT_EQ(painted(bytes, 3, 2), " ");
    EXPECT_NE(bytes.find("\x1b[97;40m"), std::string::npos) << "white on black in the 16 colours";

    screen.row(17)[3] = 0;
    const std::string again = cells.paint(screen, 80, 25);
    EXPECT_EQ(again, "\x1b[3;1H\x1b[30;40m \x1b[0m") << "only the changed cell is painted";
}

TEST(CellPicture, AFlippedNounReadsInItsInkOnItsBox) {
    Screen screen = graphics_screen(1);
    write_glyph(screen, 10, 10, 'C', 1, 3);  // green letters on a white box, as wordtint leaves them
    CellPicture cells(ColourDepth::true_colour);
    const std::string bytes = cells.paint(screen, 80, 25);
    // In mode 1 a text cell is two terminal cells wide: the letter, then its paper.
    EXPECT_EQ(painted(bytes, 10, 19), "C");
    EXPECT_EQ(painted(bytes, 10, 20), " ");
    EXPECT_NE(bytes.find("\x1b[38;2;85;255;255;48;2;255;255;255mC"), std::string::npos);
    EXPECT_EQ(cells.cursor_cell({10, 10}).column, 19);
}

TEST(CellPicture, ALargerTerminalGetsMoreCellsForTheSamePicture) {
    Screen screen = graphics_screen(2);
    screen.row(20)[3] = 1;  // with 2×2 terminal cells per 8×8 pixels: row 6, column 1, top right quarter
    CellPicture cells(ColourDepth::indexed_256);
    const std::string bytes = cells.paint(screen, 160, 50);
    EXPECT_EQ(painted(bytes, 6, 1), "\u259D");
    EXPECT_NE(painted(bytes, 50, 160), "?") << "all 160×50 cells are painted";
    EXPECT_NE(bytes.find("\x1b[38;5;231;48;5;16m"), std::string::npos);
}

}  // namespace
}  // namespace quillwork
