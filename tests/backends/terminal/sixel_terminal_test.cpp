// A real sixel terminal: Debian's xterm as a VT340 on the test's own Xvfb, asked by the program
// itself what it can show. tilepad's picture, photographed from the xterm, is 640×480 (the
// monitor's 4:3) and each of its rows is the scripted machine's row of its share for the same
// keys; whirl320's, stopped in the middle of its animation, is the test's model of it after some
// whole number of passes, the same way.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <fstream>

#include "background_program.h"
#include "picture_rows.h"
#include "program_run.h"
#include "virtual_desktop.h"
#include "whirl_model.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

const std::string title = "quillwork-sixel";
// 110×39 cells of the server's built-in 6×13 font: 660×507 pixels, room for 640×480 above the last row.
const std::vector<std::string> xterm_options = {"-ti", "vt340", "-fn", "fixed", "-b", "0", "-geometry", "110x39+0+0", "-T", title};
constexpr int shown_height = 480;

// The colours as a sixel terminal shows them: registers are whole percents, so 0x55 comes as 84.
constexpr std::array<std::uint32_t, 4> mode1_colours = {0x000000, 0x54FFFF, 0xFF54FF, 0xFFFFFF};

class SixelTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xterm >/dev/null 2>&1") != 0) GTEST_SKIP() << "xterm is not installed (Debian package xterm)";
        if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
    }

    // xterm running `command` (a shell command) in the test's directory.
    void start_xterm(const std::string& command) {
        Launch launch = launch_in(command_output("command -v xterm").substr(0, command_output("command -v xterm").find('\n')),
                                  {{"DISPLAY", desktop.display()}, {"QUILLWORK_DISPLAY", "terminal"}, {"SDL_AUDIODRIVER", "dummy"}},
                                  directory.path());
        launch.arguments = xterm_options;
        launch.arguments.insert(launch.arguments.end(), {"-e", "/bin/sh", "-c", command});
        xterm = std::make_unique<ChildProcess>(launch);
        window = desktop.wait_for_window(title);
    }

    // Presses `key`, then F12, and waits for the program's screenshot `PROGRAM-00N.png`: the
    // program has then taken the key and every one before it.
    void press(const std::string& key, const std::string& program) {
        ASSERT_TRUE(desktop.xdotool(*window, "key " + key + " F12")) << desktop.last_error();
        ++shots;
        const std::string shot = program + "-" + (shots < 10 ? "00" : "0") + std::to_string(shots) + ".png";
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / shot); })) << "after " << key;
    }

    // The photograph once it stops changing (xterm has drawn all it was sent).
    VirtualDesktop::Picture settled_photograph() {
        VirtualDesktop::Picture before = desktop.photograph(*window), now;
        eventually([&] {
            std::this_thread::sleep_for(300ms);
            now = desktop.photograph(*window);
            const bool same = now.pixels == before.pixels;
            before = now;
            return same;
        });
        return now;
    }

    // The program xterm's shell runs (its first child, the shell having exec'd it).
    pid_t program_pid() const {
        std::ifstream children("/proc/" + std::to_string(xterm->pid()) + "/task/" + std::to_string(xterm->pid()) + "/children");
        pid_t child = -1;
        children >> child;
        return child;
    }

    VirtualDesktop desktop;
    TemporaryDirectory directory;
    std::unique_ptr<ChildProcess> xterm;
    std::optional<unsigned long> window;
    int shots = 0;
};

TEST_F(SixelTerminal, TilepadsPictureIsTheScriptedMachinesAt4By3) {
    const auto reference = run_headless("tilepad", "{right}{right}{down}+{right}{tab}{down}{right}{wait 1}");
    start_xterm("exec " + shell_quoted(program_path("tilepad")));
    ASSERT_TRUE(window) << "xterm did not open: " << xterm->error_output();
    press("Escape", "tilepad");  // ignored by the editor: the program runs and reads keys
    for (const char* key : {"Right", "Right", "Down", "plus", "Right", "Tab", "Down", "Right"}) press(key, "tilepad");
    const Dump& expected = reference.screen;
    std::pair<int, std::string> wrong;
    EXPECT_TRUE(eventually([&] {
        const VirtualDesktop::Picture photo = desktop.photograph(*window);
        if (photo.width < 640 || photo.height < shown_height + 1) return false;
        wrong = rows_off_their_share(640, 1, shown_height, [&](int x, int y) { return photo.at(x, y); },
                                     [&](int x, int row) { return expected.pixel(x, row) ? 0xFFFFFFu : 0u; });
        return wrong.first == 0;
    })) << wrong.first << " photographed rows are not the scripted machine's (640×200 shown at 640×480), first at "
        << wrong.second;
    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(xterm->wait_for_exit(10s), 0);
}

TEST_F(SixelTerminal, Whirl320sAnimationStoppedIsTheModelAfterWholePasses) {
    // The key is typed before the program starts, so its title's first poll reads it: one poll.
    start_xterm("sleep 2; exec " + shell_quoted(program_path("whirl320")));
    ASSERT_TRUE(window) << "xterm did not open: " << xterm->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key x F12")) << desktop.last_error();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / "whirl320-001.png"); })) << "whirl320 did not start";
    const pid_t whirl = program_pid();
    ASSERT_GT(whirl, 0);
    // F12's notice lies over the picture's bottom left for a few seconds, in a blue of its own
    // (0x0000AA, in whole percents 0x0000AB): the photographs are taken once it has come and gone.
    const auto notice_shown = [&] {
        const VirtualDesktop::Picture photo = desktop.photograph(*window);
        if (photo.height < shown_height) return false;
        const std::uint32_t colour = photo.at(1, shown_height - 1) & 0xFFFFFF;
        return colour >= 0x0000A8 && colour <= 0x0000AC;
    };
    ASSERT_TRUE(eventually(notice_shown)) << "no notice of the screenshot";
    ASSERT_TRUE(eventually([&] { return !notice_shown(); })) << "the notice stays";
    // A stop can fall in the middle of writing a frame (its parts are several images); then the
    // photograph is of no whole frame, and the animation is stopped again a moment later.
    std::pair<int, std::string> best{1 << 30, ""};
    int best_passes = 0;
    for (int attempt = 0; attempt < 3 && best.first != 0; ++attempt) {
        std::this_thread::sleep_for(500ms);
        ::kill(whirl, SIGSTOP);
        const VirtualDesktop::Picture photo = settled_photograph();
        ::kill(whirl, SIGCONT);
        ASSERT_GE(photo.width, 640);
        ASSERT_GE(photo.height, shown_height);
        whirl_model::Animation model(whirl_model::four_colour, 1);
        const auto colour_of = [&](int x, int y) { return mode1_colours[static_cast<std::size_t>(model.pixel(x, y))]; };
        for (int passes = 0; passes < 10000; ++passes) {
            // One photographed pixel of each screen pixel first, in the middle of its share; the
            // whole photograph where they all agree.
            std::pair<int, std::string> wrong = rows_off_their_share(
                320, 1, 200, [&](int x, int y) { return photo.at(2 * x, (2 * y + 1) * shown_height / 400); }, colour_of);
            if (wrong.first == 0) wrong = rows_off_their_share(320, 2, shown_height, [&](int x, int y) { return photo.at(x, y); }, colour_of);
            if (wrong.first < best.first) best = wrong, best_passes = passes;
            if (wrong.first == 0) break;
            model.pass("");
        }
    }
    EXPECT_EQ(best.first, 0) << "the photograph is no picture of the animation: nearest after " << best_passes << " passes, "
                             << best.first << " rows differ, first at " << best.second;
    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(xterm->wait_for_exit(10s), 0);
}

}  // namespace
}  // namespace quillwork::testing
