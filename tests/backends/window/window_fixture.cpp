// The window tests' fixture.
#include "window_fixture.h"

#include <algorithm>

#include "background_program.h"
#include "program_run.h"

namespace quillwork::testing {

namespace {

// Pixels are matched against this exact value, so a blended or slightly different shade does not
// count towards a notice.
constexpr std::uint32_t notice_paper = 0x0000AA;  // a blue the pictures these tests photograph never show

}  // namespace

bool shows_notice(const VirtualDesktop::Picture& picture) {
    // Exactly 1000 matching pixels is still no notice. An empty picture counts none and so also
    // answers false, which is why picture_without_notice tests for emptiness itself.
    return std::count(picture.pixels.begin(), picture.pixels.end(), notice_paper) > 1000;
}

void WindowTest::SetUp() {
    if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
}

Environment WindowTest::window_environment(const Environment& extra) const {
    Environment environment = {{"DISPLAY", desktop.display()},    {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt}, {"SDL_RENDER_DRIVER", std::nullopt},
                               {"SDL_AUDIODRIVER", "dummy"},      {"QUILLWORK_DISPLAY", "window"},
                               {"XDG_STATE_HOME", directory.path().string()},
                               {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},  // no notification reaches the user's desktop
                               {"ASAN_OPTIONS", window_sanitizer_options()}};
    // Order matters: an entry of `extra` may name a variable already listed above, as the scaling
    // test does with SDL_RENDER_DRIVER, and has to come after it.
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::unique_ptr<ChildProcess> WindowTest::start(const std::string& program, const std::string& title, const Environment& extra) {
    auto started = std::make_unique<ChildProcess>(launch_in(program_path(program), window_environment(extra), directory.path()));
    // Overwrites the window of an earlier start, and is empty if none appeared. The process is
    // returned either way, so a test can check window first and print the program's error output.
    window = desktop.wait_for_window(title);
    return started;
}

PngImage WindowTest::screenshot(const ChildProcess& program, const std::string& stem) {
    // Counted before the key is pressed: a save finished before the count would be included in it,
    // and the wait below would run out.
    const int before = count_of(program.error_output(), "screenshot saved as");
    EXPECT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();
    EXPECT_TRUE(eventually([&] { return count_of(program.error_output(), "screenshot saved as") > before; }))
        << "no screenshot was saved; standard error:\n" << program.error_output();
    // The file's number follows from the messages so far: none before gives 1, padded to "001";
    // one before gives "002". The size check keeps the unsigned subtraction from wrapping once a
    // number has more than three digits.
    std::string number = std::to_string(before + 1);
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    return read_png_image(directory / (stem + "-" + number + ".png"));
}

std::optional<VirtualDesktop::Picture> WindowTest::picture_without_notice() {
    VirtualDesktop::Picture picture;
    if (!eventually([&] {
            picture = desktop.photograph(*window);
            return !picture.pixels.empty() && !shows_notice(picture);
        }))
        return std::nullopt;
    return picture;
}

// The notice's coming and going are each a frame the program presented after it took the F12,
// and so after what came before the F12: the photograph once it has gone is of such a frame.
VirtualDesktop::Picture WindowTest::presented_picture(const ChildProcess& program, const std::string& stem) {
    EXPECT_TRUE(picture_without_notice()) << "an earlier notice stays";
    screenshot(program, stem);
    // The notice has to be seen before its absence means anything: without this wait, the next
    // line could accept a photograph from before the F12 was handled.
    EXPECT_TRUE(eventually([&] { return shows_notice(desktop.photograph(*window)); })) << "the screenshot's notice is not shown";
    const auto picture = picture_without_notice();
    EXPECT_TRUE(picture) << "the screenshot's notice stays";
    return picture.value_or(VirtualDesktop::Picture{});
}

}  // namespace quillwork::testing
