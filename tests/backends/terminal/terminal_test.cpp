// The terminal back-end end to end, in tmux panes of the test's own: the credits banner stays
// with the cursor below it, keys typed on the terminal reach the program as the PC's codes,
// and every way out (the end, a fatal error, SIGTERM, SIGINT, SIGHUP, a graphics mode with no
// desktop, Ctrl+Z and back) leaves the terminal's settings as they were and its cursor shown.
#include <gtest/gtest.h>
#include <signal.h>

#include "background_program.h"
#include "program_run.h"
#include "tmux_pane.h"
#include "virtual_desktop.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

const std::string probe = QUILLWORK_BACKENDS_PROBE;
const std::string credits = program_path("credits");

class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (Debian package tmux)";
    }

    // A pane that notes the terminal's settings, runs `program` with the terminal display (unless
    // `environment` sets another), notes its exit status and the settings again ("after" appears whole, once both are
    // written), and stays open.
    std::unique_ptr<TmuxPane> run_in_pane(const std::string& program, int columns = 100, int rows = 30,
                                          const std::string& environment = "") {
        const std::string command = "stty -g > before; env QUILLWORK_DISPLAY=terminal SDL_AUDIODRIVER=dummy " + environment + " " +
                                    shell_quoted(program) + "; echo $? > status; stty -g > settings && mv settings after; exec sleep 600";
        return std::make_unique<TmuxPane>(command, columns, rows, directory.path());
    }

    bool shows(const TmuxPane& pane, const std::string& text) const {
        return eventually([&] { return pane.flat().find(text) != std::string::npos; });
    }

    // The program's exit status once it has ended.
    std::optional<int> status() const {
        if (!eventually([&] { return std::filesystem::exists(directory / "after"); })) return std::nullopt;
        return std::stoi(file_bytes(directory / "status"));
    }

    void expect_terminal_as_it_was(const TmuxPane& pane) const {
        EXPECT_EQ(file_bytes(directory / "after"), file_bytes(directory / "before")) << "stty -g changed";
        EXPECT_TRUE(pane.cursor().visible) << "the cursor is still hidden";
    }

    TemporaryDirectory directory;
};

TEST_F(Terminal, CreditsLeavesItsBannerWithTheCursorOnRow22) {
    const auto expected = run_headless("credits", "");
    auto pane = run_in_pane(credits);
    ASSERT_EQ(status(), 0) << pane->shown();
    const auto rows = pane->rows();
    ASSERT_GE(rows.size(), 25u);
    for (int row = 1; row <= 25; ++row) {
        std::string line = expected.screen.row_text(row);
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], line) << "row " << row;
    }
    const auto cursor = pane->cursor();
    EXPECT_EQ(cursor.row, 22);
    EXPECT_EQ(cursor.column, 1);
    expect_terminal_as_it_was(*pane);
}

TEST_F(Terminal, KeysTypedOnTheTerminalReachTheProgramAsThePcCodes) {
    const auto expected =
        run_headless(probe, "aZ{up}{down}{left}{right}{home}{end}{pgup}{pgdn}{ins}{del}{f1}{f5}{f10}{tab}{bs}{enter}{code 1}é{esc}Q");
    auto pane = run_in_pane(probe);
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    // One write each: a terminal sends a key's bytes together, but not two keys at once.
    for (const char* key : {"a", "Z", "Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "IC", "DC", "F1",
                            "F5", "F10", "Tab", "BSpace", "Enter", "C-a", "é", "Escape"}) {
        const std::string before = pane->shown();
        pane->send_keys(shell_quoted(key));
        ASSERT_TRUE(eventually([&] { return pane->shown() != before; })) << key << " gave no key:\n" << before;
    }
    pane->send_keys("Q");
    ASSERT_EQ(status(), 0) << pane->shown();
    const auto rows = pane->rows();
    for (int row = 1; row <= 3; ++row) {
        std::string line = expected.screen.row_text(row);
        EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], line.substr(0, line.find_last_not_of(' ') + 1)) << "row " << row;
    }
    expect_terminal_as_it_was(*pane);
}

TEST_F(Terminal, AGraphicsModeOpensTheWindowAndTheTextModeClosesIt) {
    VirtualDesktop desktop;
    if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
    // QUILLWORK_DISPLAY unset: the graphics screens go to the window, since the display is reachable.
    auto pane = run_in_pane(probe, 100, 30,
                            "QUILLWORK_DISPLAY= DISPLAY=" + desktop.display() + " XDG_STATE_HOME=" + shell_quoted(directory.path().string()) +
                                " ASAN_OPTIONS=" + shell_quoted(window_sanitizer_options()));
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    pane->send_keys("G");
    const auto window = desktop.wait_for_window("probe");
    ASSERT_TRUE(window) << "no window for the graphics mode:\n" << pane->shown();
    EXPECT_TRUE(shows(*pane, "probe: the graphics screen is in its window")) << pane->shown();
    ASSERT_TRUE(desktop.xdotool(*window, "key T"));  // typed in the window: back to the text mode
    EXPECT_TRUE(eventually([&] { return !desktop.find_window("probe"); })) << "the text mode did not close the window";
    EXPECT_TRUE(eventually([&] { return pane->flat().empty(); })) << "the terminal shows the cleared text screen:\n" << pane->shown();
    pane->send_keys("a");
    EXPECT_TRUE(eventually([&] { return !pane->rows().empty() && pane->rows()[0] == "97"; })) << pane->shown();
    pane->send_keys("Q");
    EXPECT_EQ(status(), 0);
    expect_terminal_as_it_was(*pane);
}

class TerminalSignal : public Terminal, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignal, LeavesTheTerminalAsItWas) {
    auto pane = run_in_pane(probe);
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    pane->send_keys("a");
    ASSERT_TRUE(shows(*pane, "97")) << pane->shown();
    ASSERT_GT(pane->program(), 0);
    ::kill(pane->program(), GetParam());
    EXPECT_EQ(status(), 128 + GetParam()) << "the signal ends the program as it would have";
    expect_terminal_as_it_was(*pane);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(Terminal, AFatalErrorGivesTheTerminalBackWithTheErrorLineBelowTheScreen) {
    auto pane = run_in_pane(probe);
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    pane->send_keys("F");
    ASSERT_TRUE(shows(*pane, "Hit any key to return to system")) << pane->shown();
    // Keys typed in the report's first half second are thrown away: press until one counts.
    EXPECT_TRUE(eventually([&] {
        pane->send_keys("x");
        return std::filesystem::exists(directory / "after");
    }));
    ASSERT_EQ(status(), 1) << pane->shown();
    const auto rows = pane->rows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[2], "Error 53 occurred in probe") << pane->shown();
    EXPECT_EQ(rows[3], "Hit any key to return to system") << pane->shown();
    EXPECT_EQ(rows[4], "Error 53 occurred in probe") << "standard error comes after the screen, not in it:\n" << pane->shown();
    expect_terminal_as_it_was(*pane);
}

TEST_F(Terminal, LineInputShowsTheCursorWhereTheTypingGoes) {
    auto pane = run_in_pane(probe);
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    EXPECT_FALSE(pane->cursor().visible) << "no cursor while the program polls";
    pane->send_keys("L");
    ASSERT_TRUE(shows(*pane, "76 NAME")) << pane->shown();
    EXPECT_TRUE(eventually([&] { return pane->cursor().visible && pane->cursor().row == 2 && pane->cursor().column == 8; }))
        << "the cursor is at row " << pane->cursor().row << ", column " << pane->cursor().column;
    pane->send_keys("x y");
    EXPECT_TRUE(eventually([&] { return pane->cursor().visible && pane->cursor().column == 10; }))
        << "the cursor is at column " << pane->cursor().column;
    pane->send_keys("Enter");
    ASSERT_TRUE(shows(*pane, "[xy]")) << pane->shown();
    EXPECT_TRUE(eventually([&] { return !pane->cursor().visible; })) << "the cursor stays after the line was taken";
    pane->send_keys("Q");
    EXPECT_EQ(status(), 0);
    expect_terminal_as_it_was(*pane);
}

TEST_F(Terminal, ATerminalSmallerThanTheTextScreenIsToldSo) {
    auto pane = run_in_pane(probe, 70, 20);
    EXPECT_EQ(status(), 1);
    EXPECT_TRUE(shows(*pane, "smaller than the 80×25")) << pane->shown();
    expect_terminal_as_it_was(*pane);
}

// The refusal advises the window only where a window can open.
TEST_F(Terminal, ATerminalTooSmallIsAdvisedTheWindowOnlyWhereADesktopCanBeReached) {
    auto pane = run_in_pane(probe, 70, 20, "DISPLAY= WAYLAND_DISPLAY=");
    EXPECT_EQ(status(), 1);
    EXPECT_TRUE(shows(*pane, "smaller than the 80×25 text screen: make it larger")) << pane->shown();
    EXPECT_EQ(pane->flat().find("QUILLWORK_DISPLAY=window"), std::string::npos) << pane->shown();

    VirtualDesktop desktop;
    if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
    std::filesystem::remove(directory / "after");
    auto on_desktop = run_in_pane(probe, 70, 20,
                                  "DISPLAY=" + desktop.display() + " WAYLAND_DISPLAY= ASAN_OPTIONS=" +
                                      shell_quoted(window_sanitizer_options()));
    EXPECT_EQ(status(), 1);
    EXPECT_TRUE(shows(*on_desktop, "make it larger, or run with QUILLWORK_DISPLAY=window")) << on_desktop->shown();
}

TEST_F(Terminal, ATerminalMadeTooSmallSaysSoUntilItGrowsAgain) {
    auto pane = run_in_pane(probe);
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    pane->resize(70, 20);
    EXPECT_TRUE(shows(*pane, "needs 80×25")) << pane->shown();
    pane->send_keys("a");  // typed while the screen cannot be seen: it still counts
    pane->resize(90, 28);
    EXPECT_TRUE(eventually([&] {
        const auto rows = pane->rows();
        return rows.size() >= 2 && rows[0] == "PROBE" && rows[1] == "97";
    })) << pane->shown();
    EXPECT_EQ(pane->flat().find("needs 80×25"), std::string::npos) << "the message stays";
    pane->send_keys("Q");
    EXPECT_EQ(status(), 0);
    expect_terminal_as_it_was(*pane);
}

TEST_F(Terminal, WithNoDesktopAGraphicsModeIsDrawnOnTheTerminalInCharacterCells) {
    auto pane = run_in_pane(probe, 100, 30, "QUILLWORK_DISPLAY= DISPLAY=:77 WAYLAND_DISPLAY= SDL_VIDEODRIVER=");
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    pane->send_keys("G");
    // The probe's picture: a frame round the screen, a diagonal, a filled box, "MODE 2" at row 3.
    EXPECT_TRUE(eventually([&] {
        const auto rows = pane->rows();
        return rows.size() >= 25 && rows[2].find("MODE 2") != std::string::npos && rows[0].starts_with("\u259B");
    })) << pane->shown();
    pane->send_keys("T");
    EXPECT_TRUE(eventually([&] { return pane->flat().empty(); })) << "the text screen comes back, cleared:\n" << pane->shown();
    pane->send_keys("Q");
    EXPECT_EQ(status(), 0) << pane->shown();
    expect_terminal_as_it_was(*pane);
}

// tmux takes an APC string such as the kitty graphics query for a title: inside it the program
// asks the terminal only what tmux passes, and the pane keeps its title through a start and an end.
TEST_F(Terminal, InsideTmuxThePanesTitleStaysAsItWas) {
    const std::string command = "printf '\\033]2;quillwork-title\\033\\\\'; env QUILLWORK_DISPLAY=terminal SDL_AUDIODRIVER=dummy "
                                "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= " + shell_quoted(probe) +
                                "; echo $? > status; touch after; exec sleep 600";
    TmuxPane pane(command, 100, 30, directory.path());
    ASSERT_TRUE(shows(pane, "PROBE")) << pane.shown();
    pane.send_keys("G");  // the graphics screen, drawn in what the terminal was found to show
    ASSERT_TRUE(eventually([&] { return pane.flat().find("MODE 2") != std::string::npos; })) << pane.shown();
    EXPECT_EQ(pane.title(), "quillwork-title");
    pane.send_keys("Q");
    EXPECT_EQ(status(), 0) << pane.shown();
    EXPECT_EQ(pane.title(), "quillwork-title");
}

// F12's notice shows on the terminal while the program runs, over the bottom row as the window
// shows it over the picture's bottom, in the text screen and in a graphics screen in character
// cells alike; it goes after its few seconds, the row drawn again, and never stays after the end.
class TerminalNotice : public Terminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalNotice, F12sNoticeShowsWhileTheProgramRunsAndGoes) {
    auto pane = run_in_pane(probe, 100, 30, "QUILLWORK_DISPLAY= DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=");
    ASSERT_TRUE(shows(*pane, "PROBE")) << pane->shown();
    const std::string mode_keys = GetParam();
    if (!mode_keys.empty()) {
        pane->send_keys(mode_keys);
        ASSERT_TRUE(shows(*pane, "MODE 2")) << pane->shown();
    }
    const auto bottom_row = [&] {
        const auto rows = pane->rows();
        return rows.size() >= 25 ? rows[24] : std::string();
    };
    const std::string before = bottom_row();
    pane->send_keys("F12");
    EXPECT_TRUE(eventually([&] { return bottom_row().find("saved as probe-001.png") != std::string::npos; }))
        << "no notice on row 25:\n" << pane->shown();
    EXPECT_TRUE(std::filesystem::exists(directory / "probe-001.png"));
    EXPECT_TRUE(eventually([&] { return bottom_row() == before; })) << "the notice stays:\n" << pane->shown();
    pane->send_keys("F12");
    ASSERT_TRUE(eventually([&] { return bottom_row().find("probe-002.png") != std::string::npos; })) << pane->shown();
    pane->send_keys("Q");
    EXPECT_EQ(status(), 0) << pane->shown();
    // The message on standard error names the file by its whole path; the notice by its name.
    EXPECT_TRUE(eventually([&] { return pane->flat().find("probe: screenshot saved as /") != std::string::npos; })) << pane->shown();
    EXPECT_EQ(pane->flat().find("saved as probe-002.png"), std::string::npos) << "the notice stayed:\n" << pane->shown();
}

INSTANTIATE_TEST_SUITE_P(Screens, TerminalNotice, ::testing::Values("", "G"),
                         [](const auto& info) { return std::string(*info.param ? "CharacterCells" : "TextScreen"); });

// The characters of a pane's row from `column` (from 1), `length` of them.
std::u32string cells_of(const std::string& row, int column, int length) {
    std::u32string characters = decode_utf8(row);
    characters.resize(static_cast<std::size_t>(column - 1 + length), U' ');
    return characters.substr(static_cast<std::size_t>(column - 1));
}

TEST_F(Terminal, TilepadAt80By25InCellsShowsHelpCursorTilesAndModel) {
    const auto expected = run_headless(program_path("tilepad"), "");
    auto pane = run_in_pane(program_path("tilepad"), 80, 25, "QUILLWORK_DISPLAY= DISPLAY= WAYLAND_DISPLAY= COLORTERM=truecolor");
    ASSERT_TRUE(shows(*pane, "USE ARROW KEYS TO MOVE")) << pane->shown();
    int shots = 0;
    const auto press = [&](const std::string& key) {  // then F12, and wait for its screenshot: the key was taken
        pane->send_keys(key);
        pane->send_keys("F12");
        ++shots;
        const std::string shot = "tilepad-" + std::string(shots < 10 ? "00" : "0") + std::to_string(shots) + ".png";
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(directory / shot); })) << "after " << key;
    };
    const auto cell = [&](int row, int column) { return cells_of(pane->rows()[static_cast<std::size_t>(row - 1)], column, 1); };
    const auto settled = [&](int row, int column, const std::u32string& wanted) {
        return eventually([&] { return cell(row, column) == wanted; });
    };

    for (int row = 1; row <= 23; ++row) {  // the help text, in columns 45 to 80, reads exactly
        std::string line = expected.screen.text(row, 45, 36);
        line = line.substr(0, line.find_last_not_of(' ') + 1);
        const std::u32string wanted = decode_utf8(line);
        EXPECT_TRUE(eventually([&] { return cells_of(pane->rows()[static_cast<std::size_t>(row - 1)], 45, static_cast<int>(wanted.size())) == wanted; }))
            << "row " << row << ":\n" << pane->shown();
    }
    // The colour the help text is drawn in is the last one set before it (in its row, or above).
    const std::vector<std::string> coloured = pane->rows_with_colours();
    const std::string before_help = coloured[0] + coloured[1].substr(0, coloured[1].find("USE ARROW KEYS"));
    const std::size_t last_colour = before_help.rfind("\x1b[38;");
    EXPECT_EQ(last_colour == std::string::npos ? "" : before_help.substr(last_colour, 19), "\x1b[38;2;255;255;255m")
        << "the help text is white, in 24-bit colour as COLORTERM says: " << coloured[1];

    // The cursor box (160, 100)-(164, 104) lights the lower half of cell (13, 21) and the upper of (14, 21).
    EXPECT_TRUE(settled(13, 21, U"\u2584") && settled(14, 21, U"\u2580")) << pane->shown();
    press("Space");  // the pen up: the box moves and draws nothing
    press("Right");
    press("Right");
    EXPECT_TRUE(settled(13, 22, U"\u2584") && settled(14, 22, U"\u2580") && settled(13, 21, U" ")) << pane->shown();

    press("Space");  // the pen down, tool 2 (a full box): two tiles stamped, at x = 172 and 176
    press("+");
    press("Right");
    press("Right");
    press("Space");
    for (int step = 0; step < 4; ++step) press("Right");
    EXPECT_TRUE(settled(13, 22, U"\u2597") && settled(13, 23, U"\u2596")) << "the two full boxes:\n" << pane->shown();
    EXPECT_TRUE(settled(22, 75, U"\u2584")) << "their model pixels, at (595, 175) and (596, 175):\n" << pane->shown();
    pane->send_keys("q");
    EXPECT_EQ(status(), 0) << pane->shown();
    expect_terminal_as_it_was(*pane);
}

TEST_F(Terminal, CtrlZSuspendsWithTheTerminalRestoredAndTheScreenComesBackOnResume) {
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for a shell with job control";
    TmuxPane pane("exec bash --norc --noprofile -i", 100, 30, directory.path());
    pane.send_keys(shell_quoted("stty -g > before; QUILLWORK_DISPLAY=terminal " + shell_quoted(probe)) + " Enter");
    ASSERT_TRUE(shows(pane, "PROBE")) << pane.shown();
    pane.send_keys("a");
    ASSERT_TRUE(shows(pane, "97")) << pane.shown();
    pane.send_keys("C-z");
    ASSERT_TRUE(shows(pane, "Stopped")) << pane.shown();
    pane.send_keys(shell_quoted("stty -g > settings && mv settings during") + " Enter");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / "during"); }));
    EXPECT_EQ(file_bytes(directory / "during"), file_bytes(directory / "before")) << "the suspended program kept the terminal raw";
    EXPECT_TRUE(pane.cursor().visible);

    pane.send_keys("fg Enter");
    EXPECT_TRUE(eventually([&] { return pane.shown().find("Stopped") == std::string::npos; }))
        << "the screen was not drawn again:\n" << pane.shown();
    pane.send_keys("b");
    ASSERT_TRUE(shows(pane, "97 98")) << pane.shown();
    pane.send_keys("Q");
    EXPECT_TRUE(eventually([&] { return pane.rows().size() > 2 && pane.shown().find("97 98 81") != std::string::npos; }));
    pane.send_keys(shell_quoted("stty -g > settings && mv settings after") + " Enter");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / "after"); }));
    EXPECT_EQ(file_bytes(directory / "after"), file_bytes(directory / "before"));
}

}  // namespace
}  // namespace quillwork::testing
