// A real sixel terminal: Debian's xterm as a VT340 on the test's own Xvfb, asked by the program
// itself what it can show. tilepad's picture, photographed from the xterm, is 640×480 (the
// monitor's 4:3) and each of its rows is the scripted machine's row of its share for the same
// keys; whirl320's, stopped in the middle of its animation, is the test's model of it after some
// whole number of passes, the same way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "background_program.h"
#include "picture_rows.h"
#include "processes.h"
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

// Generous for any step on a machine loaded many times over; the steps themselves take moments.
constexpr auto patience = 60s;

// Whether the process is asleep in select or poll: a terminal asleep there has read all its
// program wrote (what is there to read would have woken it) and done with it.
bool asleep_waiting_for_input(pid_t pid) {
    std::ifstream syscall_file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(syscall_file >> number)) return false;  // "running"
    for (const long waiting : {
#ifdef SYS_select
             static_cast<long>(SYS_select), static_cast<long>(SYS_poll),
#endif
             static_cast<long>(SYS_pselect6), static_cast<long>(SYS_ppoll)})
        if (number == waiting) return process_state(pid) == 'S';
    return false;
}

// Bytes typed into the terminal the process reads from that it has not read yet.
int typed_ahead(pid_t pid) {
    const int terminal = ::open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (terminal < 0) return 0;
    int waiting = 0;
    if (::ioctl(terminal, FIONREAD, &waiting) != 0) waiting = 0;
    ::close(terminal);
    return waiting;
}

class SixelTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xterm >/dev/null 2>&1") != 0) GTEST_SKIP() << "xterm is not installed (Debian package xterm)";
        if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
    }

    // xterm running `command` (a shell command) in the test's directory.
    void start_xterm(const std::string& command) { start_xterm_with(command, "110x39+0+0", false); }

    // The same in a window of `geometry` (xterm's -geometry), or as large as the screen allows.
    void start_xterm_with(const std::string& command, const std::string& geometry, bool maximized) {
        Launch launch = launch_in(command_output("command -v xterm").substr(0, command_output("command -v xterm").find('\n')),
                                  {{"DISPLAY", desktop.display()}, {"QUILLWORK_DISPLAY", "terminal"}, {"SDL_AUDIODRIVER", "dummy"},
                                   {"QUILLWORK_SPEED", "1"}},
                                  directory.path());
        launch.time_limit = 10 * patience;  // ends a hung xterm, never a slow one
        launch.arguments = xterm_options;
        *(std::find(launch.arguments.begin(), launch.arguments.end(), "-geometry") + 1) = geometry;
        if (maximized) launch.arguments.push_back("-maximized");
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
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / shot); }, patience)) << "after " << key;
    }

    // The photograph once xterm has drawn all it was sent: xterm asleep for want of input, and
    // two photographs in a row, each taken while it sleeps, alike (the X server has drawn what
    // xterm sent it before it slept).
    VirtualDesktop::Picture drawn_photograph() {
        std::optional<VirtualDesktop::Picture> before;
        VirtualDesktop::Picture now;
        EXPECT_TRUE(eventually(
            [&] {
                if (!asleep_waiting_for_input(xterm->pid())) return before.reset(), false;
                now = desktop.photograph(*window);
                if (!asleep_waiting_for_input(xterm->pid())) return before.reset(), false;
                const bool same = before && before->pixels == now.pixels;
                before = now;
                return same;
            },
            patience))
            << "xterm never finished drawing";
        return now;
    }

    // The program xterm's shell runs (its first child, the shell having exec'd it).
    pid_t program_pid() const { return first_child(xterm->pid()); }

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
    }, patience)) << wrong.first << " photographed rows are not the scripted machine's (640×200 shown at 640×480), first at "
        << wrong.second;
    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(xterm->wait_for_exit(patience), 0);
}

// Started as the terminal's own command, while the terminal is still being made, sized and
// placed (a window manager giving it the whole screen): the first picture, which no key
// repaints, is the scripted machine's, whole.
struct StartedAs {
    const char* name;
    const char* geometry;
    bool maximized;  // under a window manager, which gives the window the screen
};

class SixelTerminalAsCommand : public SixelTerminal, public ::testing::WithParamInterface<StartedAs> {};

TEST_P(SixelTerminalAsCommand, TheFirstPictureIsWhole) {
    if (GetParam().maximized && !desktop.start_window_manager()) GTEST_SKIP() << desktop.why_not();
    const auto reference = run_headless("tilepad", "{wait 1}");
    start_xterm_with("exec " + shell_quoted(program_path("tilepad")), GetParam().geometry, GetParam().maximized);
    ASSERT_TRUE(window) << "xterm did not open: " << xterm->error_output();
    const Dump& expected = reference.screen;
    std::pair<int, std::string> wrong;
    EXPECT_TRUE(eventually([&] {
        const VirtualDesktop::Picture photo = drawn_photograph();
        if (photo.width < 640 || photo.height < shown_height + 1) return false;
        wrong = rows_off_their_share(640, 1, shown_height, [&](int x, int y) { return photo.at(x, y); },
                                     [&](int x, int row) { return expected.pixel(x, row) ? 0xFFFFFFu : 0u; });
        return wrong.first == 0;
    }, patience)) << wrong.first << " photographed rows are not the scripted machine's, first at " << wrong.second;
    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(xterm->wait_for_exit(patience), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SixelTerminalAsCommand,
                         ::testing::Values(StartedAs{"OfItsGeometry", "110x39+0+0", false},
                                           StartedAs{"MaximizedByTheWindowManager", "110x39+0+0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SixelTerminal, Whirl320sAnimationStoppedIsTheModelAfterWholePasses) {
    // The key is typed before the program starts, so its title's first poll reads it: one poll.
    // The shell holds the program back until the test has seen the key wait in the terminal.
    start_xterm("stty -icanon; until [ -e typed ]; do sleep 0.01; done; exec " + shell_quoted(program_path("whirl320")));
    ASSERT_TRUE(window) << "xterm did not open: " << xterm->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key x F12")) << desktop.last_error();
    pid_t whirl = -1;
    ASSERT_TRUE(eventually([&] { return (whirl = program_pid()) > 0; }, patience)) << "xterm ran no shell";
    ASSERT_TRUE(eventually([&] { return typed_ahead(whirl) > 0; }, patience)) << "the key never reached the terminal";
    const auto started = std::chrono::steady_clock::now();
    std::ofstream(directory / "typed").close();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / "whirl320-001.png"); }, patience))
        << "whirl320 did not start";
    // F12's notice lies over the picture's bottom left for a few seconds, in a blue of its own
    // (0x0000AA, in whole percents 0x0000AB): the photographs are taken once it has come and gone.
    const auto notice_shown = [&] {
        const VirtualDesktop::Picture photo = desktop.photograph(*window);
        if (photo.height < shown_height) return false;
        const std::uint32_t colour = photo.at(1, shown_height - 1) & 0xFFFFFF;
        return colour >= 0x0000A8 && colour <= 0x0000AC;
    };
    ASSERT_TRUE(eventually(notice_shown, patience)) << "no notice of the screenshot";
    ASSERT_TRUE(eventually([&] { return !notice_shown(); }, patience)) << "the notice stays";
    // A stop can fall in the middle of writing a frame (its parts are several images); then the
    // photograph is of no whole frame, and the animation is stopped again once it has drawn more.
    std::pair<int, std::string> best{1 << 30, ""};
    int best_passes = 0;
    VirtualDesktop::Picture photo;
    for (int attempt = 0; attempt < 3 && best.first != 0; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(eventually([&] { return desktop.photograph(*window).pixels != photo.pixels; }, patience))
                << "the animation did not go on";
        }
        ::kill(whirl, SIGSTOP);
        ASSERT_TRUE(eventually([&] { return process_state(whirl) == 'T'; }, patience)) << "whirl320 did not stop";
        // At most the passes its clock allows since it was let start (about 520 a second), twice over.
        const auto running = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        const long most_passes = 1000 + 2 * 580 * running.count() / 1000;
        photo = drawn_photograph();
        ::kill(whirl, SIGCONT);
        ASSERT_GE(photo.width, 640);
        ASSERT_GE(photo.height, shown_height);
        whirl_model::Animation model(whirl_model::four_colour, 1);
        const auto colour_of = [&](int x, int y) { return mode1_colours[static_cast<std::size_t>(model.pixel(x, y))]; };
        for (int passes = 0; passes <= most_passes; ++passes) {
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
    EXPECT_EQ(xterm->wait_for_exit(patience), 0);
}

}  // namespace
}  // namespace quillwork::testing
