// Where the window is: full screen and back with a window manager (openbox) and without one,
// the same picture before and after; its size, place and full screen kept for the next run;
// a second window opened beside a first, not exactly on top of it.
#include <gtest/gtest.h>

#include "window_fixture.h"

namespace quillwork::testing {
namespace {

const std::string probe = QUILLWORK_BACKENDS_PROBE;
// These match the default screen size of WindowTest's constructor, which WindowPlace uses. The
// full screen checks compare with them, so the two must change together.
constexpr int screen_width = 1280, screen_height = 1024;

class WindowPlace : public WindowTest {
protected:
    // Polls, because the window changes some time after the key or command that asks for it.
    // Position and size must all match in the same reading, in the order x, y, width, height.
    bool comes_to(const VirtualDesktop::Geometry& wanted) {
        return eventually([&] { return desktop.geometry(*window) == wanted; });
    }

    // Closes the window, which ends the program and keeps where the window was.
    void quit(ChildProcess& program) {
        // Acts on whichever window the fixture holds at the moment, so that must be the window of
        // `program`.
        desktop.ask_to_close(*window);
        // Waiting for the exit lets a following run find what this one kept. A failure here leaves
        // only quit, not the test that called it.
        ASSERT_EQ(program.wait_for_exit(), 0) << program.error_output();
    }
};

std::string text_of(const VirtualDesktop::Geometry& g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) + ", " + std::to_string(g.y);
}

class FullScreen : public WindowPlace, public ::testing::WithParamInterface<bool> {};

TEST_P(FullScreen, F11FillsTheScreenAndAgainRestores) {
    // The window manager is started only for the true parameter, and before the program, so that
    // it is already there when the window opens.
    if (GetParam() && !desktop.start_window_manager()) GTEST_SKIP() << desktop.why_not();
    auto program = start(probe, "probe");
    ASSERT_TRUE(window) << program->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key G")) << desktop.last_error();  // a frame along the picture's edges
    const VirtualDesktop::Picture before = presented_picture(*program, "probe");
    // The place to come back to is read from the window, not assumed, since it may differ with and
    // without a window manager.
    const VirtualDesktop::Geometry placed = desktop.geometry(*window);

    ASSERT_TRUE(desktop.xdotool(*window, "key F11")) << desktop.last_error();
    ASSERT_TRUE(comes_to({0, 0, screen_width, screen_height})) << "full screen is " << text_of(desktop.geometry(*window));
    const VirtualDesktop::Picture full = presented_picture(*program, "probe");  // drawn at the screen's size
    // The 4:3 picture, 1280×960, between bars 32 rows high: its frame's corners at the area's corners.
    EXPECT_EQ(full.at(0, 32), 0xFFFFFFu) << "the picture is cropped or offset";
    // The picture's rows run from 32 to 32 + 959 = 991. Row 992 is the first of the lower bar,
    // which takes the remaining 32 of the 1024 rows.
    EXPECT_EQ(full.at(screen_width - 1, 32 + 959), 0xFFFFFFu) << "the picture is cropped or offset";
    EXPECT_EQ(full.at(0, 31), 0u) << "no bar above the picture";
    EXPECT_EQ(full.at(screen_width - 1, 32 + 960), 0u) << "no bar below the picture";

    ASSERT_TRUE(desktop.xdotool(*window, "key F11")) << desktop.last_error();
    ASSERT_TRUE(comes_to(placed)) << "back from full screen the window is " << text_of(desktop.geometry(*window)) << ", was "
                                  << text_of(placed);
    const VirtualDesktop::Picture after = presented_picture(*program, "probe");
    // Sizes are compared as well as pixels, since the same pixel list could belong to another
    // shape.
    EXPECT_TRUE(after.width == before.width && after.height == before.height && after.pixels == before.pixels)
        << "the picture differs from before full screen";
    quit(*program);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOpenbox" : "WithoutWindowManager"; });

// The three runs share the fixture's one directory, and with it the state kept there. Each must
// have exited before the next starts, or there would be nothing settled to read back.
TEST_F(WindowPlace, TheNextRunOpensAtTheSizeThePlaceAndInTheFullScreenOfTheLast) {
    {
        SCOPED_TRACE("first");
        auto first = start(probe, "probe");
        ASSERT_TRUE(window) << first->error_output();
        ASSERT_TRUE(desktop.xdotool(*window, "windowmove " + std::to_string(*window) + " 40 30")) << desktop.last_error();
        ASSERT_TRUE(desktop.xdotool(*window, "windowsize " + std::to_string(*window) + " 1000 750")) << desktop.last_error();
        // Waits for the move and the resize together, so that the window is closed only once both
        // have taken effect.
        ASSERT_TRUE(comes_to({40, 30, 1000, 750})) << text_of(desktop.geometry(*window));
        quit(*first);
    }
    {
        SCOPED_TRACE("second");
        auto second = start(probe, "probe");
        ASSERT_TRUE(window) << second->error_output();
        EXPECT_TRUE(comes_to({40, 30, 1000, 750})) << "the resized window came back " << text_of(desktop.geometry(*window));
        ASSERT_TRUE(desktop.xdotool(*window, "key F11")) << desktop.last_error();
        ASSERT_TRUE(comes_to({0, 0, screen_width, screen_height})) << text_of(desktop.geometry(*window));
        // Closed while still full screen: what is kept must hold both the full screen and the 1000
        // by 750 window at 40, 30 beneath it. The third run checks the first on opening and the
        // second after F11.
        quit(*second);
    }
    auto third = start(probe, "probe");
    ASSERT_TRUE(window) << third->error_output();
    EXPECT_TRUE(comes_to({0, 0, screen_width, screen_height})) << "not full screen again: " << text_of(desktop.geometry(*window));
    ASSERT_TRUE(desktop.xdotool(*window, "key F11")) << desktop.last_error();
    EXPECT_TRUE(comes_to({40, 30, 1000, 750})) << "out of full screen it is " << text_of(desktop.geometry(*window));
    quit(*third);
}

TEST_F(WindowPlace, ASecondWindowOpensBesideTheFirstNotOnTopOfIt) {
    auto first = start(probe, "probe");
    ASSERT_TRUE(window) << first->error_output();
    // Read now, because the next start makes window refer to tilepad's instead.
    const VirtualDesktop::Geometry first_place = desktop.geometry(*window);
    auto second = start("tilepad", "tilepad");
    ASSERT_TRUE(window) << second->error_output();
    const VirtualDesktop::Geometry second_place = desktop.geometry(*window);
    EXPECT_EQ(second_place.width, first_place.width);
    // Both coordinates must differ: a window shifted only sideways or only downwards fails one of
    // these two checks.
    EXPECT_NE(second_place.x, first_place.x) << "the second window lies on top of the first: " << text_of(second_place);
    EXPECT_NE(second_place.y, first_place.y) << "the second window lies on top of the first: " << text_of(second_place);
    quit(*second);
    // The fixture still holds the tilepad window, which has just closed. The first is looked up
    // again by its title so that quit closes the right one.
    window = desktop.find_window("probe");
    ASSERT_TRUE(window);
    quit(*first);
}

}  // namespace
}  // namespace quillwork::testing
