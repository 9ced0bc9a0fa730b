// F9 in the window, end to end on an Xvfb desktop of the test's own: F9 starts a recording in
// a numbered GIF of the current directory and F9 again stops it; the GIF plays in Pillow, from
// the picture shown at the first F9 to the picture shown at the second. A recording still
// going when the program ends is ended with it, whole.
#include <gtest/gtest.h>

#include <thread>

#include "background_program.h"
#include "decoded_images.h"
#include "program_run.h"
#include "virtual_desktop.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

bool said(const ChildProcess& program, const std::string& part) { return program.error_output().find(part) != std::string::npos; }

TEST(WindowRecording, F9StartsAndStopsARecordingOfWhatTheWindowShows) {
    VirtualDesktop desktop;
    if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
    TemporaryDirectory directory;
    ChildProcess program(launch_in(QUILLWORK_BACKENDS_PROBE,
                                   {{"DISPLAY", desktop.display()}, {"WAYLAND_DISPLAY", std::nullopt},
                                    {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"},
                                    {"QUILLWORK_DISPLAY", "window"}, {"ASAN_OPTIONS", window_sanitizer_options()}},
                                   directory.path()));
    const auto window = desktop.wait_for_window("probe");
    ASSERT_TRUE(window) << "the probe's window did not appear; standard error:\n" << program.error_output();
    // A screenshot is taken once the probe has taken every key before it: each one waits for
    // the picture to settle, and is the picture the window shows.
    const auto screenshot = [&](int number) {
        EXPECT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();
        const std::string name = "probe-00" + std::to_string(number) + ".png";
        EXPECT_TRUE(eventually([&] { return said(program, "screenshot saved as " + (directory / name).string()); }))
            << program.error_output();
        return decode_image(directory / name).at(0);
    };
    const std::string gif = (directory / "probe-001.gif").string();

    ASSERT_TRUE(desktop.xdotool(*window, "key G")) << desktop.last_error();
    const DecodedFrame drawn = screenshot(1);
    ASSERT_TRUE(desktop.xdotool(*window, "key F9")) << desktop.last_error();
    ASSERT_TRUE(eventually([&] { return said(program, "probe: recording to " + gif); })) << program.error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key W")) << desktop.last_error();  // the bouncing lines, until a key
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(desktop.xdotool(*window, "key space")) << desktop.last_error();
    const DecodedFrame animated = screenshot(2);
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(desktop.xdotool(*window, "key F9")) << desktop.last_error();
    ASSERT_TRUE(eventually([&] { return said(program, "probe: recording saved as " + gif); })) << program.error_output();
    const std::string second = (directory / "probe-002.gif").string();
    ASSERT_TRUE(desktop.xdotool(*window, "key F9")) << desktop.last_error();
    ASSERT_TRUE(eventually([&] { return said(program, "probe: recording to " + second); })) << program.error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key Q")) << desktop.last_error();
    EXPECT_EQ(program.wait_for_exit(10s), 0) << program.error_output();
    EXPECT_TRUE(said(program, "probe: recording saved as " + second)) << program.error_output();
    EXPECT_TRUE(read_gif_blocks(second).ends_with_trailer) << "ended with the program";

    const auto frames = decode_image(gif);
    ASSERT_GE(frames.size(), 5u) << "the lines moved for half a second";
    EXPECT_EQ(first_difference(drawn, frames.front()), "") << "the first frame: the picture at the first F9";
    EXPECT_EQ(first_difference(animated, frames.back()), "") << "the last frame: the picture at the second F9";
    int milliseconds = 0;
    for (const DecodedFrame& frame : frames) milliseconds += frame.duration_ms;
    EXPECT_GE(milliseconds, 700) << "the recording's real time, at least the two pauses";
    EXPECT_LT(milliseconds, 60'000);
}

}  // namespace
}  // namespace quillwork::testing
