// F12 in the window: each press a new numbered PNG of the machine's picture carrying its pixels'
// shape, a short notice over the window's picture (never in the file) naming it, the same on
// standard error, and a failure shown the same way.
#include <gtest/gtest.h>

#include "program_run.h"
#include "window_fixture.h"

namespace quillwork::testing {
namespace {

// Drives the probe in a window on a virtual desktop and checks what F12 leaves behind: the PNG,
// the line on standard error and the notice in the window. One test compares two shots with PNGs
// from a headless run given the same keys; the other takes away the program's current directory so
// that saving must fail. Both close the window at the end and expect status 0.
const std::string probe = QUILLWORK_BACKENDS_PROBE;

class WindowScreenshots : public WindowTest {};

TEST_F(WindowScreenshots, EachF12IsANewPictureFileInItsPixelShapeWithANotice) {
    const auto reference = run_headless(probe, "G{shot graphics.png}H{shot colours.png}Q", {.files = {}, .environment = {}, .screen_name = "final.txt"});
    auto program = start(probe, "probe");
    ASSERT_TRUE(window) << program->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key G")) << desktop.last_error();
    const PngImage graphics = screenshot(*program, "probe");
    EXPECT_TRUE(eventually([&] { return shows_notice(desktop.photograph(*window)); })) << "no notice in the window";
    ASSERT_TRUE(desktop.xdotool(*window, "key H")) << desktop.last_error();
    const PngImage colours = screenshot(*program, "probe");

    // The headless run has no window to show a notice in, so its pixels are the measure. The
    // second shot follows soon after a notice was seen, while that notice may still be showing.
    EXPECT_EQ(graphics.pixels, read_png_image(reference.directory() / "graphics.png").pixels) << "the notice is in the picture";
    EXPECT_EQ(colours.pixels, read_png_image(reference.directory() / "colours.png").pixels);
    // On a 4:3 area a pixel of 640×200 is (3/200) / (4/640) = 2.4 times as tall as wide, so the
    // densities across and down are as 12 to 5. With 320 columns the ratio is 1.2, or 6 to 5.
    EXPECT_EQ(graphics.densities, (std::pair{12u, 5u})) << "640×200: each pixel 2.4 times as tall as wide";
    EXPECT_EQ(colours.densities, (std::pair{6u, 5u})) << "320×200: each pixel 5:6";
    const std::string said = program->error_output();
    EXPECT_NE(said.find("probe: screenshot saved as " + (directory / "probe-001.png").string() + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("probe: screenshot saved as " + (directory / "probe-002.png").string() + "\n"), std::string::npos) << said;
    EXPECT_TRUE(eventually([&] { return !shows_notice(desktop.photograph(*window)); })) << "the notice stays";

    desktop.ask_to_close(*window);
    EXPECT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

TEST_F(WindowScreenshots, AScreenshotThatCannotBeSavedIsSaidTheSameWay) {
    const std::filesystem::path gone = directory / "gone";
    std::filesystem::create_directory(gone);
    auto program = std::make_unique<ChildProcess>([&] {
        Launch launch;
        launch.executable = probe;
        launch.environment = window_environment();
        launch.directory = gone;
        // The output is kept outside the directory that is about to go, so it can still be read
        // afterwards.
        launch.output_directory = directory.path();
        return launch;
    }());
    window = desktop.wait_for_window("probe");
    ASSERT_TRUE(window) << program->error_output();
    // Only once the window is up is the program surely running in this directory. A process keeps
    // a removed current directory, but creating a file there fails with "No such file or
    // directory".
    std::filesystem::remove(gone);  // the program's current directory, where screenshots go
    ASSERT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();
    EXPECT_TRUE(eventually([&] {
        return program->error_output().find("probe: cannot save the screenshot probe-001.png: No such file or directory") !=
               std::string::npos;
    })) << program->error_output();
    EXPECT_TRUE(eventually([&] { return shows_notice(desktop.photograph(*window)); })) << "the failure is not shown in the window";
    desktop.ask_to_close(*window);
    EXPECT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

}  // namespace
}  // namespace quillwork::testing
