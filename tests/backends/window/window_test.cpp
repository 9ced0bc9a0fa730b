// The window back-end end to end, on an Xvfb desktop of the test's own: keys typed with
// xdotool give the same pictures as the scripted machine given the same keys, the window is
// shaped like the old monitor and letterboxed, closing it ends the program as its quit key
// would, and without a desktop or a sound device the program says so in its own words only.
#include <gtest/gtest.h>

#include <algorithm>

#include "background_program.h"
#include "program_run.h"
#include "window_fixture.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

const std::string probe = QUILLWORK_BACKENDS_PROBE;  // a full path: run_headless takes it as it is

class Window : public WindowTest {
protected:
    // The probe in a window on the test's desktop.
    std::unique_ptr<ChildProcess> start_probe(Environment extra = {}) {
        extra.emplace_back("QUILLWORK_SCREEN", "final.txt");
        return start(probe, "probe", extra);
    }
    PngImage screenshot(const ChildProcess& program) { return WindowTest::screenshot(program, "probe"); }
};

// The pixels of a PNG dump of the scripted machine.
std::vector<std::uint32_t> pixels_of(const RunResult& run, const std::string& name) {
    return read_png_image(run.directory() / name).pixels;
}

TEST_F(Window, TypedKeysGiveThePicturesTheScriptedMachineGivesForTheSameKeys) {
    auto program = start_probe({{"QUILLWORK_STATS", "stats.txt"}});
    ASSERT_TRUE(window) << "the probe's window did not appear; standard error:\n" << program->error_output();
    const auto reference = run_headless(
        probe,
        "aBC{up}{down}{left}{right}{home}{end}{pgup}{pgdn}{ins}{del}{f1}{f10}{tab}{bs}{esc}{code 1}{code 26}{space}"
        "{up}{enter}é{enter}B{shot text.png}"
        "G{shot graphics.png}"
        "Lxy{shot line_input.png}{enter}Q",
        {.files = {}, .environment = {}, .screen_name = "final.txt"});
    ASSERT_EQ(reference.status, 0) << reference.error_output;

    ASSERT_TRUE(desktop.xdotool(*window,
                                "key --delay 15 a shift+b Caps_Lock c Caps_Lock Up Down Left Right Home End Prior Next "
                                "Insert Delete F1 F10 Tab BackSpace Escape ctrl+a ctrl+z space KP_Up KP_Enter eacute")) << desktop.last_error();
    // Full screen on and off twice over (F11, Alt+Enter): neither reaches the program. Without a
    // window manager the window may lose the focus while it changes size, so the next keys are
    // typed once the program has handled the switches (a screenshot waits for that) and the
    // window has the focus again.
    ASSERT_TRUE(desktop.xdotool(*window, "key --delay 15 F11 F11 alt+Return alt+Return")) << desktop.last_error();
    screenshot(*program);
    ASSERT_TRUE(desktop.xdotool(*window, "key --delay 15 Return B")) << desktop.last_error();
    EXPECT_EQ(screenshot(*program).pixels, pixels_of(reference, "text.png")) << "the echoed key codes differ";
    ASSERT_TRUE(desktop.xdotool(*window, "key G")) << desktop.last_error();
    EXPECT_EQ(screenshot(*program).pixels, pixels_of(reference, "graphics.png")) << "the graphics screen differs";
    ASSERT_TRUE(desktop.xdotool(*window, "key L x y")) << desktop.last_error();
    EXPECT_EQ(screenshot(*program).pixels, pixels_of(reference, "line_input.png"))
        << "the line input differs (the blinking cursor must not be part of the picture)";
    ASSERT_TRUE(desktop.xdotool(*window, "key Return Q")) << desktop.last_error();

    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    EXPECT_EQ(file_bytes(directory / "final.txt"), reference.file("final.txt"));
    EXPECT_EQ(program->error_output().find("silent"), std::string::npos) << "the dummy sound device plays the tones";
    unsigned long long frames = 0;
    ASSERT_EQ(std::sscanf(file_bytes(directory / "stats.txt").c_str(), "frames %llu", &frames), 1);
    EXPECT_GE(frames, 3u) << "each of the three pictures was presented";
}

TEST_F(Window, ThePictureFillsA4By3AreaAndIsLetterboxedWhenResized) {
    auto program = start_probe();
    ASSERT_TRUE(window);
    const auto reference = run_headless(probe, "G{shot graphics.txt}Q");
    const Dump expected = reference.shot("graphics.txt");
    ASSERT_TRUE(desktop.xdotool(*window, "key G")) << desktop.last_error();
    screenshot(*program);

    // Every 7th pixel of every 3rd row, at the middle of where it lands in the window.
    const auto mismatches = [&](const VirtualDesktop::Picture& picture) {
        std::string found;
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 640; x += 7) {
                const std::uint32_t wanted = expected.pixel(x, y) ? 0xFFFFFF : 0x000000;
                const int wx = (2 * x + 1) * picture.width / 1280, wy = (2 * y + 1) * picture.height / 400;
                if (picture.at(wx, wy) != wanted && found.size() < 400)
                    found += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
            }
        return found;
    };
    VirtualDesktop::Picture picture;
    EXPECT_TRUE(eventually([&] {
        picture = desktop.photograph(*window);
        return picture.width > 0 && mismatches(picture).empty();
    })) << "plane pixels shown in the wrong colour: " << mismatches(picture);
    EXPECT_EQ(picture.width * 3, picture.height * 4) << "a default size of " << picture.width << "x" << picture.height;
    EXPECT_EQ(picture.width % 640, 0) << "a whole multiple of 640x480";

    ASSERT_TRUE(desktop.xdotool(*window, "windowsize " + std::to_string(*window) + " 1000 500")) << desktop.last_error();
    // 500 rows high, so the 4:3 picture is 666 wide from x = 167, its white frame at both ends
    // of a row, and black bars either side.
    int left = -1, right = -1;
    EXPECT_TRUE(eventually([&] {
        picture = desktop.photograph(*window);
        if (picture.width != 1000 || picture.height != 500) return false;
        left = right = -1;
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, 250) == 0xFFFFFF) (left < 0 ? left : right) = x;
        return std::abs(left - 167) <= 1 && std::abs(right - 832) <= 1;
    })) << "the resized window is " << picture.width << "x" << picture.height << ", white in row 250 from " << left
        << " to " << right;
    for (int y = 0; y < picture.height; ++y)
        if (picture.at(100, y) != 0 || picture.at(900, y) != 0) {
            ADD_FAILURE() << "the bars are not black in row " << y;
            break;
        }
    ASSERT_TRUE(desktop.xdotool(*window, "key Q")) << desktop.last_error();
    EXPECT_EQ(program->wait_for_exit(), 0);
}

TEST_F(Window, ClosingTheWindowPressesTheQuitKey) {
    auto program = start_probe();
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key a")) << desktop.last_error();
    screenshot(*program);
    desktop.ask_to_close(*window);
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    const Dump final_screen = read_dump(directory / "final.txt");
    EXPECT_EQ(final_screen.row_text(2).substr(0, 6), "97 81 ") << "the probe saw a, then its quit key Q";
}

TEST_F(Window, ClosingTheWindowDuringLineInputEndsTheProgramAtOnce) {
    auto program = start_probe();
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key L")) << desktop.last_error();
    screenshot(*program);  // taken once the probe waits for typing
    desktop.ask_to_close(*window);
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    const Dump final_screen = read_dump(directory / "final.txt");
    EXPECT_EQ(final_screen.row_text(2).substr(0, 8), "76 NAME ") << "nothing typed into the line";
}

// ALSA asked for a card no machine has, as on a machine without a sound card (CI has none): the
// library's own lines ("ALSA lib confmisc.c: ... cannot find card") stay off standard error.
struct SoundCase {
    const char* what;
    Environment settings;
    int silent_lines;  // "the tones are silent"
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.what; }

class WindowSound : public Window, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(WindowSound, WithoutADeviceTonesAreSilentAndSaidSoOnce) {
    auto program = start_probe(GetParam().settings);
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key B B Q")) << desktop.last_error();
    desktop.ask_to_close(*window);  // the text the probe leaves stays in the window until then
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    const std::string said = program->error_output();
    EXPECT_EQ(count_of(said, "the tones are silent"), GetParam().silent_lines) << said;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << "the sound library's chatter:\n" << said;
    EXPECT_EQ(count_of(said, "\n"), GetParam().silent_lines) << "nothing but the program's own line:\n" << said;
    EXPECT_EQ(read_dump(directory / "final.txt").row_text(2).substr(0, 9), "66 66 81 ");
}

INSTANTIATE_TEST_SUITE_P(Devices, WindowSound,
                         ::testing::Values(SoundCase{"NoDriver", {{"SDL_AUDIODRIVER", "no-such-driver"}}, 1},
                                           SoundCase{"AlsaWithoutACard", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99,0"}}, 1},
                                           SoundCase{"MutedOpensNoDevice",
                                                     {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99,0"}, {"QUILLWORK_VOLUME", "0"}}, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Window, TheCreditsBannerStaysInTheWindowUntilAKeyIsPressedAndItsTitleSaysSo) {
    auto credits = start("credits", "credits: press any key to close");
    ASSERT_TRUE(window) << "the banner's window did not say it waits for a key; standard error:\n" << credits->error_output();
    EXPECT_FALSE(credits->wait_for_exit(500ms)) << "the window closed before anyone could read the banner";
    ASSERT_TRUE(desktop.xdotool(*window, "key space")) << desktop.last_error();
    EXPECT_EQ(credits->wait_for_exit(), 0) << credits->error_output();
}

// Every way out ends the program, whatever it is doing: Q read from its loop, a close pressing
// the quit key for it. How soon it is gone is a figure for bench/window_figures.py (docs/display.md
// has it): a time a loaded machine sets.
struct ExitCase {
    const char* what;
    const char* program;
    const char* start_key;  // before the way out, or none
    bool close;             // the window closed, else Q
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.what; }

class WindowExit : public WindowTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WindowExit, EndsTheProgramWithStatus0) {
    const ExitCase& c = GetParam();
    auto program = start(c.program, c.program);
    ASSERT_TRUE(window) << program->error_output();
    if (*c.start_key) {
        ASSERT_TRUE(desktop.xdotool(*window, std::string("key ") + c.start_key)) << desktop.last_error();
    }
    screenshot(*program, c.program);  // taken once the program took the key, from the loop the way out meets
    if (c.close)
        desktop.ask_to_close(*window);
    else
        ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WindowExit,
                         ::testing::Values(ExitCase{"TilepadQ", "tilepad", "", false}, ExitCase{"TilepadClosed", "tilepad", "", true},
                                           ExitCase{"Whirl640AnimatingQ", "whirl640", "x", false},
                                           ExitCase{"Whirl640AnimatingClosed", "whirl640", "x", true},
                                           ExitCase{"TileviewLineInputClosed", "tileview", "", true},
                                           ExitCase{"WordtintLineInputClosed", "wordtint", "", true},
                                           ExitCase{"WordtintShowClosed", "wordtint",
                                                    "n Return 1 Return a Return 1 Return b Return 2 Return", true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(WindowWithoutDesktop, EndsAtStartWithAMessageSayingWhatWorks) {
    struct Case {
        const char* display;  // DISPLAY, or none
        const char* quillwork_display;
        const char* reason;
    };
    for (const Case& c : {Case{nullptr, "window", "(neither DISPLAY nor WAYLAND_DISPLAY is set)"},
                          Case{":77", "window", "(DISPLAY=:77 cannot be reached)"},
                          Case{":77", nullptr, "(DISPLAY=:77 cannot be reached, and standard input and output are not a terminal)"}}) {
        TemporaryDirectory directory;
        Environment environment = {{"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
        environment.emplace_back("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
        environment.emplace_back("QUILLWORK_DISPLAY",
                                 c.quillwork_display ? std::optional<std::string>(c.quillwork_display) : std::nullopt);
        ChildProcess program(launch_in(probe, environment, directory.path()));
        ASSERT_EQ(program.wait_for_exit(), 1) << c.reason;
        const std::string said = program.error_output();
        EXPECT_EQ(said.find("probe: no window can be opened " + std::string(c.reason)), 0u) << said;
        for (const char* way : {"a desktop", "ssh -X", "sixel or kitty graphics", "any UTF-8 terminal", "QUILLWORK_SCREEN"})
            EXPECT_NE(said.find(way), std::string::npos) << "the message leaves out " << way << ":\n" << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, without SDL's or Xlib's own:\n" << said;
    }
}

}  // namespace
}  // namespace quillwork::testing
