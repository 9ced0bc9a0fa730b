// Pause in the window: the program stands still (its picture, its clock) with "paused" in the
// window's title while F12 still saves its picture, and the next key resumes it without
// reaching the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "window_fixture.h"

namespace quillwork::testing {
namespace {

class WindowPause : public WindowTest {
protected:
    // The window's picture above where notices show.
    std::vector<std::uint32_t> upper_picture() {
        const VirtualDesktop::Picture picture = desktop.photograph(*window);
        const auto end = picture.pixels.begin() + static_cast<std::ptrdiff_t>(picture.width) * (picture.height * 8 / 10);
        return {picture.pixels.begin(), std::min(end, picture.pixels.end())};
    }
    // True when the window's picture changes.
    bool keeps_changing() {
        const auto before = upper_picture();
        return eventually([&] { return upper_picture() != before; });
    }
};

TEST_F(WindowPause, PauseStopsTheAnimationAndTheNextKeyResumesItWithoutReachingTheProgram) {
    auto program = start("whirl640", "whirl640");
    ASSERT_TRUE(window) << program->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key x")) << desktop.last_error();  // the title's key: the animation starts
    screenshot(*program, "whirl640");  // taken once the program took the x
    ASSERT_TRUE(keeps_changing()) << "the animation does not run";

    ASSERT_TRUE(desktop.xdotool(*window, "key Pause")) << desktop.last_error();
    ASSERT_TRUE(desktop.wait_for_window("whirl640: paused")) << "the title does not say paused";
    // F12 is taken in the pause's own loop, which first shows the picture as it stands; its
    // notice comes and goes, each a frame presented while paused: the picture stays the same.
    const VirtualDesktop::Picture paused = presented_picture(*program, "whirl640");
    EXPECT_EQ(read_png_image(directory / "whirl640-002.png").width, 640) << "F12 while paused";
    EXPECT_EQ(presented_picture(*program, "whirl640").pixels, paused.pixels) << "the picture changed while paused";

    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();  // would end whirl640, were it passed on
    ASSERT_TRUE(desktop.wait_for_window("whirl640")) << "the title still says paused";
    EXPECT_TRUE(keeps_changing()) << "the animation did not resume";
    // Taken at a keyboard read after the q's: the program reads on, so the q never reached it.
    screenshot(*program, "whirl640");

    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

}  // namespace
}  // namespace quillwork::testing
