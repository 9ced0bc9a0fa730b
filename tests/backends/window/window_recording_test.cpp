// F9 in the window, end to end on an Xvfb desktop of the test's own: F9 starts a recording in
// a numbered GIF of the current directory and F9 again stops it; the GIF plays in Pillow, from
// the picture shown at the first F9 to the picture shown at the second. A recording still
// going when the program ends is ended with it, whole.
#include <gtest/gtest.h>

#include <chrono>

#include "background_program.h"
#include "decoded_images.h"
#include "program_run.h"
#include "virtual_desktop.h"

namespace quillwork::testing {
namespace {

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
    const auto recording_since = std::chrono::steady_clock::now();  // the recording began before it said so
    ASSERT_TRUE(desktop.xdotool(*window, "key W")) << desktop.last_error();  // the bouncing lines, until a key
    // The lines move: each new picture in the window is a frame presented, at most one a refresh.
    std::vector<std::uint32_t> shown = desktop.photograph(*window).pixels;
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_TRUE(eventually([&] {
            std::vector<std::uint32_t> now = desktop.photograph(*window).pixels;
            if (now == shown) return false;
            shown = std::move(now);
            return true;
        })) << "the lines do not move";
    }
    ASSERT_TRUE(desktop.xdotool(*window, "key space")) << desktop.last_error();
    const DecodedFrame animated = screenshot(2);
    const auto recorded_at_least = std::chrono::steady_clock::now() - recording_since;  // ends after the next F9
    ASSERT_TRUE(desktop.xdotool(*window, "key F9")) << desktop.last_error();
    ASSERT_TRUE(eventually([&] { return said(program, "probe: recording saved as " + gif); })) << program.error_output();
    const std::string second = (directory / "probe-002.gif").string();
    ASSERT_TRUE(desktop.xdotool(*window, "key F9")) << desktop.last_error();
    ASSERT_TRUE(eventually([&] { return said(program, "probe: recording to " + second); })) << program.error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key Q")) << desktop.last_error();
    EXPECT_EQ(program.wait_for_exit(), 0) << program.error_output();
    EXPECT_TRUE(said(program, "probe: recording saved as " + second)) << program.error_output();
    EXPECT_TRUE(read_gif_blocks(second).ends_with_trailer) << "ended with the program";

    const auto frames = decode_image(gif);
    ASSERT_GE(frames.size(), 5u) << "the lines moved for eight frames";
    EXPECT_EQ(first_difference(drawn, frames.front()), "") << "the first frame: the picture at the first F9";
    EXPECT_EQ(first_difference(animated, frames.back()), "") << "the last frame: the picture at the second F9";
    int milliseconds = 0;
    for (const DecodedFrame& frame : frames) milliseconds += frame.duration_ms;
    // The delays sum to the time recorded, to the nearest 1/100 s.
    EXPECT_GE(milliseconds + 5, std::chrono::duration_cast<std::chrono::milliseconds>(recorded_at_least).count())
        << "the recording's real time, at least the time between the two F9s as the test saw them";
    EXPECT_LT(milliseconds, 60'000);
}

}  // namespace
}  // namespace quillwork::testing
