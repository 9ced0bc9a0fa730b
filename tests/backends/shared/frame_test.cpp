// The frame the window, the page and the terminal's pixel ways show: the plane in its mode's
// palette, the line-input cursor lit and dark by the clock (or steady), the notice laid over,
// and which changes make a new frame differ from the one shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "shared/frame.h"

namespace quillwork {
namespace {

using namespace std::chrono_literals;

// The tests hand the composer times counted from here instead of sleeping, so that they can ask
// about the exact millisecond at which the cursor changes.
const RealClock::time_point start = RealClock::now();  // the cursor's first lit half period begins here

// Sets only the mode and the columns; the tests rely on the rest of a new screen, such as its
// plane of zeros and its missing line-input cursor.
Screen screen_in(int mode, int columns) {
    Screen screen;
    screen.mode = mode;
    screen.columns = columns;
    return screen;
}

// Compares channel by channel, so that a failure names the one that is off.
void expect_colour(const Rgb& colour, Rgb expected, const std::string& what) {
    EXPECT_EQ(colour.red, expected.red) << what;
    EXPECT_EQ(colour.green, expected.green) << what;
    EXPECT_EQ(colour.blue, expected.blue) << what;
}

TEST(FrameComposer, ShowsThePlaneInItsModesPaletteWithTheNoticesColoursAfter) {
    constexpr Rgb black{0, 0, 0}, grey{0xAA, 0xAA, 0xAA}, white{0xFF, 0xFF, 0xFF};
    constexpr Rgb cyan{0x55, 0xFF, 0xFF}, magenta{0xFF, 0x55, 0xFF};
    struct Case {
        int mode, columns, width;
        std::array<Rgb, 4> colours;
    };
    // Mode 0 shows colours 1 to 3 in the same grey and mode 2 shows them all in white; only mode 1
    // tells the three apart.
    const Case cases[] = {
        {0, 80, 640, {black, grey, grey, grey}},
        {1, 40, 320, {black, cyan, magenta, white}},
        {2, 80, 640, {black, white, white, white}},
    };
    for (const Case& c : cases) {
        Screen screen = screen_in(c.mode, c.columns);
        // One pixel in each column, a row further down each time and back to the top after the
        // last row. This puts something in every row and uses all four colours, so a row or column
        // copied to the wrong place shows in the comparison below.
        for (int x = 0; x < c.width; ++x) screen.row(x % plane_height)[x] = static_cast<std::uint8_t>(x % 4);
        FrameComposer composer(CursorBlink::blinking, start);
        const Frame& frame = composer.compose(screen, start);
        const std::string mode = "mode " + std::to_string(c.mode);
        EXPECT_EQ(frame.width, c.width) << mode;
        for (std::size_t i = 0; i < 4; ++i) expect_colour(frame.palette[i], c.colours[i], mode + ", colour " + std::to_string(i));
        // The notice's ink and paper are palette entries of their own, the same in each mode, so
        // its look does not depend on the colours of the picture beneath.
        expect_colour(frame.palette[notice_ink], white, mode + ", the notice's ink");
        expect_colour(frame.palette[notice_paper], Rgb{0, 0, 0xAA}, mode + ", the notice's paper");
        // Only the mode's own width is compared: in mode 1 that is the first 320 pixels of a row.
        for (int y = 0; y < plane_height; ++y)
            ASSERT_EQ(std::memcmp(frame.row(y), screen.row(y), static_cast<std::size_t>(c.width)), 0) << mode << ", row " << y;
    }
}

// The cursor at row 3, column 5: its cell's two bottom lines are the plane's rows 22 and 23.
TEST(FrameComposer, BlinksTheCursorInTheTextColourOverTheTwoBottomLinesOfItsCell) {
    struct Case {
        int mode, columns;
        std::uint8_t ink;
        int left, cell_width;
    };
    // The left edge is (5 - 1) * cell width: 32 for cells of 8, and 64 in mode 0 with 40 columns,
    // where a cell is 16 wide. The ink is colour 3 in mode 1 and colour 1 in the others.
    const Case cases[] = {
        {0, 80, 1, 32, 8},
        {0, 40, 1, 64, 16},
        {1, 40, 3, 32, 8},
        {2, 80, 1, 32, 8},
    };
    // A half period lasts 266 ms and begins at its first millisecond: 265 is still lit, 266
    // already dark, 532 lit again. After an even number of half periods the cursor is lit, after
    // an odd number dark, which 10 and 11 check further on.
    const struct {
        RealClock::duration after;
        bool lit;
    } times[] = {{0ms, true}, {265ms, true}, {266ms, false}, {531ms, false}, {532ms, true}, {10 * 266ms, true}, {11 * 266ms, false}};
    for (const Case& c : cases) {
        Screen screen = screen_in(c.mode, c.columns);
        screen.input_cursor = CellPosition{3, 5};
        FrameComposer composer(CursorBlink::blinking, start);
        for (const auto& time : times) {
            const Frame& frame = composer.compose(screen, start + time.after);
            const std::string what = "mode " + std::to_string(c.mode) + ", " + std::to_string(c.columns) + " columns, after " +
                                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time.after).count()) + " ms";
            // Looks one line above and below the cursor and one pixel to each side as well, so
            // that a bar too large fails like one too small.
            for (int y = 21; y <= 24; ++y)
                for (int x = c.left - 1; x <= c.left + c.cell_width; ++x) {
                    const bool in_cursor = (y == 22 || y == 23) && x >= c.left && x < c.left + c.cell_width;
                    ASSERT_EQ(frame.row(y)[x], in_cursor && time.lit ? c.ink : 0) << what << " at (" << x << ", " << y << ")";
                }
        }
        EXPECT_EQ(screen.row(22)[c.left], 0) << "the cursor never reaches the screen";
    }
}

// The answer is the time at which a sleeping caller has to wake for the cursor; the clock's latest
// time means that no blink is due.
TEST(FrameComposer, TellsWhenTheCursorBlinksNext) {
    Screen screen = screen_in(2, 80);
    FrameComposer blinking(CursorBlink::blinking, start), steady(CursorBlink::steady, start);
    EXPECT_EQ(blinking.next_change(screen, start), RealClock::time_point::max()) << "no line input waits";
    screen.input_cursor = CellPosition{1, 1};
    EXPECT_EQ(blinking.next_change(screen, start + 100ms), start + 266ms);
    // Asked exactly at a blink, it names the following one. An answer of the same moment would
    // have a caller that sleeps until then wake again without end.
    EXPECT_EQ(blinking.next_change(screen, start + 266ms), start + 532ms);
    EXPECT_EQ(steady.next_change(screen, start + 100ms), RealClock::time_point::max());
    blinking.hide_cursor(true);
    EXPECT_EQ(blinking.next_change(screen, start + 100ms), RealClock::time_point::max()) << "a hidden cursor does not blink";
}

TEST(FrameComposer, KeepsASteadyCursorLitAndAHiddenOneDark) {
    Screen screen = screen_in(1, 40);
    screen.input_cursor = CellPosition{1, 1};
    FrameComposer steady(CursorBlink::steady, start), blinking(CursorBlink::blinking, start);
    for (const auto after : {0ms, 266ms, 400ms, 10'000ms}) {
        EXPECT_EQ(steady.compose(screen, start + after).row(7)[0], 3) << after.count() << " ms";
        EXPECT_FALSE(steady.needs_compose(screen, start + after + 266ms)) << after.count() << " ms";
    }
    blinking.hide_cursor(true);
    EXPECT_EQ(blinking.compose(screen, start).row(7)[0], 0) << "hidden while it would be lit";
    // Without hiding, this is the moment at which the lit cursor would go dark and need a new
    // frame.
    EXPECT_FALSE(blinking.needs_compose(screen, start + 266ms)) << "its blinks change nothing";
    blinking.hide_cursor(false);
    // The last frame was composed with the cursor hidden, and 100 ms lies in the lit half, so the
    // frame shown no longer matches.
    EXPECT_TRUE(blinking.needs_compose(screen, start + 100ms)) << "shown again, lit";
}

TEST(FrameComposer, LaysTheNoticeOverTheBottomLeftCornerOfTheFrameOnly) {
    Screen screen = screen_in(2, 80);
    // A plane full of colour 1 makes any pixel the notice covers, or wrongly touches, stand out.
    screen.pixels.fill(1);
    FrameComposer composer(CursorBlink::blinking, start);
    const Frame& frame = composer.compose(screen, start, "saved");
    // Five letters of 8 pixels and 4 more for the margins make 44, so the bar covers columns 0 to
    // 43 and column 44 belongs to the plane.
    const int bar_width = 5 * 8 + 4;
    EXPECT_EQ(frame.row(188)[0], notice_paper);
    EXPECT_EQ(frame.row(188)[bar_width - 1], notice_paper);
    EXPECT_EQ(frame.row(188)[bar_width], 1) << "the plane right of the bar";
    EXPECT_EQ(frame.row(187)[0], 1) << "the plane above the bar";
    int ink = 0;
    // The letters fall within these eight lines, two below the top of the bar. Only the presence
    // of ink is checked, not the shapes of the letters.
    for (int y = 190; y < 198; ++y) ink += static_cast<int>(std::count(frame.row(y), frame.row(y) + bar_width, notice_ink));
    EXPECT_GT(ink, 0) << "the letters are drawn";
    EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), 1), plane_width * plane_height)
        << "the notice never reaches the screen";
    EXPECT_EQ(composer.compose(screen, start).row(188)[0], 1) << "gone with the notice";
}

// From a frame composed at `start` of a mode 2 screen with the cursor at (3, 5), lit, and no notice.
TEST(FrameComposer, NeedsANewFrameAfterEachKindOfChangeAndOnlyThen) {
    // Each case makes one change to the screen or the composer, or lets time pass or a notice
    // come, and says whether the frame composed before it has become out of date.
    struct Case {
        const char* change;
        std::function<void(Screen&, FrameComposer&)> make;
        RealClock::duration after;
        std::string notice;
        bool needed;
    };
    const auto nothing = [](Screen&, FrameComposer&) {};
    // The change of the picture raises only the version and leaves the pixels as they were: that
    // number alone is enough to ask for a new frame.
    const Case cases[] = {
        {"nothing", nothing, 0ms, "", false},
        {"time within the lit half period", nothing, 265ms, "", false},
        {"the cursor's blink", nothing, 266ms, "", true},
        {"a change of the picture", [](Screen& s, FrameComposer&) { ++s.version; }, 0ms, "", true},
        {"a change of mode", [](Screen& s, FrameComposer&) { s.mode = 1, s.columns = 40; }, 0ms, "", true},
        {"a lit cursor moved", [](Screen& s, FrameComposer&) { s.input_cursor = CellPosition{3, 6}; }, 0ms, "", true},
        {"line input ended", [](Screen& s, FrameComposer&) { s.input_cursor.reset(); }, 0ms, "", true},
        {"a notice", nothing, 0ms, "saved", true},
        {"damage", [](Screen&, FrameComposer& composer) { composer.damaged(); }, 0ms, "", true},
    };
    for (const Case& c : cases) {
        // A new screen and composer for each case, so that no change carries over into the next.
        Screen screen = screen_in(2, 80);
        screen.input_cursor = CellPosition{3, 5};
        FrameComposer composer(CursorBlink::blinking, start);
        // A new composer counts as damaged, which makes the first frame due whatever the screen
        // holds; composing clears that.
        EXPECT_TRUE(composer.needs_compose(screen, start)) << "nothing composed yet";
        EXPECT_TRUE(composer.is_damaged());
        composer.compose(screen, start);
        EXPECT_FALSE(composer.is_damaged());
        c.make(screen, composer);
        EXPECT_EQ(composer.needs_compose(screen, start + c.after, c.notice), c.needed) << c.change;
        composer.compose(screen, start + c.after, c.notice);
        // Composing with the same time and notice must settle the change, or a back-end that asks
        // before each frame would draw without pause.
        EXPECT_FALSE(composer.needs_compose(screen, start + c.after, c.notice)) << c.change << ", once composed";
    }
}

TEST(FrameComposer, NeedsANewFrameWhenTheNoticeChangesOrGoesButNotWhileADarkCursorMoves) {
    Screen screen = screen_in(2, 80);
    screen.input_cursor = CellPosition{3, 5};
    FrameComposer composer(CursorBlink::blinking, start);
    // 300 ms lies in the dark half period, from 266 to 531. The three questions below are all
    // measured against this one frame, since nothing is composed in between.
    composer.compose(screen, start + 300ms, "saved");  // the cursor dark
    screen.input_cursor = CellPosition{3, 6};
    EXPECT_FALSE(composer.needs_compose(screen, start + 300ms, "saved")) << "a dark cursor shows nowhere";
    EXPECT_TRUE(composer.needs_compose(screen, start + 300ms, "recording")) << "another notice";
    EXPECT_TRUE(composer.needs_compose(screen, start + 300ms, "")) << "the notice gone";
}

}  // namespace
}  // namespace quillwork
