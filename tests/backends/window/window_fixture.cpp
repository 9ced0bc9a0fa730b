// The window tests' fixture.
#include "window_fixture.h"

#include "background_program.h"
#include "program_run.h"

namespace quillwork::testing {

void WindowTest::SetUp() {
    if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
}

Environment WindowTest::window_environment(const Environment& extra) const {
    Environment environment = {{"DISPLAY", desktop.display()},    {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_RENDER_DRIVER", std::nullopt},
                               {"SDL_AUDIODRIVER", "dummy"},      {"QUILLWORK_DISPLAY", "window"},
                               {"XDG_STATE_HOME", directory.path().string()},
                               {"ASAN_OPTIONS", window_sanitizer_options()}};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::unique_ptr<ChildProcess> WindowTest::start(const std::string& program, const std::string& title, const Environment& extra) {
    auto started = std::make_unique<ChildProcess>(launch_in(program_path(program), window_environment(extra), directory.path()));
    window = desktop.wait_for_window(title);
    return started;
}

PngImage WindowTest::screenshot(const ChildProcess& program, const std::string& stem) {
    const int before = count_of(program.error_output(), "screenshot saved as");
    EXPECT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();
    EXPECT_TRUE(eventually([&] { return count_of(program.error_output(), "screenshot saved as") > before; }))
        << "no screenshot was saved; standard error:\n" << program.error_output();
    std::string number = std::to_string(before + 1);
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    return read_png_image(directory / (stem + "-" + number + ".png"));
}

}  // namespace quillwork::testing
