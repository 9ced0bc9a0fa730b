// Pause in the window: the program stands still (its picture, its clock) with "paused" in the
// window's title while F12 still saves its picture, and the next key resumes it without
// reaching the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "window_fixture.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

class WindowPause : public WindowTest {
protected:
    // The window's picture above where notices show.
    std::vector<std::uint32_t> upper_picture() {
        const VirtualDesktop::Picture picture = desktop.photograph(*window);
        const auto end = picture.pixels.begin() + static_cast<std::ptrdiff_t>(picture.width) * (picture.height * 8 / 10);
        return {picture.pixels.begin(), std::min(end, picture.pixels.end())};
    }
    // True when the window's picture changes within a few seconds.
    bool keeps_changing() {
        const auto before = upper_picture();
        return eventually([&] { return upper_picture() != before; }, 5s);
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
    std::this_thread::sleep_for(200ms);  // a frame on its way when the key came
    const auto paused = desktop.photograph(*window).pixels;
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(desktop.photograph(*window).pixels, paused) << "the picture changed while paused";
    const auto upper = upper_picture();
    EXPECT_EQ(screenshot(*program, "whirl640").width, 640) << "F12 while paused";
    EXPECT_TRUE(eventually([&] { return desktop.photograph(*window).pixels != paused; })) << "the screenshot's notice is not shown";
    EXPECT_EQ(upper_picture(), upper) << "the picture changed while paused";

    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();  // would end whirl640, were it passed on
    ASSERT_TRUE(desktop.wait_for_window("whirl640")) << "the title still says paused";
    EXPECT_TRUE(keeps_changing()) << "the animation did not resume";
    EXPECT_FALSE(program->wait_for_exit(300ms)) << "the key that resumed reached the program";

    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(program->wait_for_exit(10s), 0) << program->error_output();
}

}  // namespace
}  // namespace quillwork::testing
