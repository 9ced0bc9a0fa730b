// The mouse on tilepad's drawing on a terminal that reports it (SGR 1006), in every graphics way:
// a click and a drag walk the cursor with the arrows the window's mouse gives, so the run ends
// with the picture the scripted machine draws for those arrows. Reporting is asked only while
// the drawing is shown, and it is off again whenever the terminal is given back: at the end, at
// every signal, at Ctrl+Z (and on again after it); a program without a drawing never asks.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "processes.h"
#include "program_run.h"
#include "pty_terminal.h"

namespace quillwork::testing {
namespace {

const std::string mouse_on = "\x1b[?1002h\x1b[?1006h";
const std::string mouse_off = "\x1b[?1006l\x1b[?1002l";

// A terminal of 160×51 cells of 4×8 pixels: the picture, 640×400 terminal pixels in sixel and
// kitty and quadrants at twice 80×25 in cells, puts each tile (4×4 screen pixels) of tilepad's
// drawing, from the one at (4, 4), on one cell, from the cell (2, 2).
constexpr int columns = 160, rows = 51, cell_width = 4, cell_height = 8;

// The SGR report of the left button on the cell of the tile whose cursor corner is (x, y).
std::string report(int button, int x, int y, char final = 'M') {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string((x - 4) / 4 + 2) + ";" + std::to_string((y - 4) / 4 + 2) +
           final;
}
std::string press(int x, int y) { return report(0, x, y); }
std::string drag(int x, int y) { return report(32, x, y); }
std::string release(int x, int y) { return report(0, x, y, 'm'); }

class TerminalMouse : public ::testing::TestWithParam<std::string> {
protected:
    PtyTerminal start_tilepad() {
        return PtyTerminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", GetParam()}}),
                           directory.path(), columns, rows, columns * cell_width, rows * cell_height);
    }
    // The drawing is up and the terminal asked to report the mouse (a sixel terminal, asked its
    // largest picture first, answers with its attributes alone: no limit).
    static bool reports_mouse(PtyTerminal& terminal) {
        if (GetParam() == "sixel") {
            if (!terminal.read_until([](const std::string& out) { return out.find("\x1b[c") != std::string::npos; })) return false;
            terminal.type("\x1b[?62;4c");
        }
        return terminal.read_until([](const std::string& out) { return out.find(mouse_on) != std::string::npos; });
    }
    TemporaryDirectory directory;
};

// As the window's test walks it: from the cursor at (160, 100) a click five tiles right, then a
// drag from there four tiles down and on three tiles down-left; a move after the button is up
// is not followed, and a click on the model box does nothing. The right button and the wheel
// are no clicks.
TEST_P(TerminalMouse, AClickAndADragOnTheDrawingDrawAsTheArrowKeysWould) {
    PtyTerminal terminal = start_tilepad();
    ASSERT_TRUE(reports_mouse(terminal)) << "the drawing never asked for the mouse";
    terminal.type(press(180, 100) + release(180, 100) + press(180, 100) + drag(180, 116) + drag(168, 128) +
                  release(168, 128) + report(35, 100, 40) + report(2, 120, 40) + report(64, 120, 40) + press(600, 170) +
                  release(600, 170) + "q");
    ASSERT_EQ(terminal.wait_for_exit(), 0) << terminal.output();

    const auto reference = run_headless("tilepad",
                                        "{right}{right}{right}{right}{right}{down}{down}{down}{down}"
                                        "{left}{down}{left}{down}{left}{down}q",
                                        {.files = {}, .environment = {}, .screen_name = "final.txt"});
    ASSERT_EQ(reference.status, 0) << reference.error_output;
    EXPECT_EQ(file_bytes(directory.path() / "final.txt"), reference.file("final.txt"));
    EXPECT_TRUE(terminal.output().ends_with(mouse_off)) << "the mouse is left reporting";
}

// Each signal that ends the program, and one that ends it at once (SIGQUIT), leave the mouse off.
TEST_P(TerminalMouse, EverySignalLeavesTheMouseOff) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(::sigabbrev_np(signal_number));
        PtyTerminal terminal = start_tilepad();
        ASSERT_TRUE(reports_mouse(terminal)) << "the drawing never asked for the mouse";
        terminal.signal(signal_number);
        EXPECT_EQ(terminal.wait_for_exit(), 128 + signal_number);
        EXPECT_TRUE(terminal.output().ends_with(mouse_off)) << "the mouse is left reporting";
    }
}

// True while the program's main thread has `signal_number` blocked (inside a handler that blocks it).
bool signal_blocked(pid_t process, int signal_number) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigBlk:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1)) & 1;
    return false;
}

// Ctrl+Z gives the terminal back with the mouse off; the resume asks for it again. (The test's
// terminal has no job control: the stop itself is discarded, and the program runs on once its
// handler has given the terminal back, which blocks SIGCONT until it is done.)
TEST_P(TerminalMouse, AStopTurnsTheMouseOffAndTheResumeOnAgain) {
    PtyTerminal terminal = start_tilepad();
    ASSERT_TRUE(reports_mouse(terminal)) << "the drawing never asked for the mouse";
    const std::size_t asked_at = terminal.output().find(mouse_on);
    terminal.signal(SIGTSTP);
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) { return out.find(mouse_off, asked_at) != std::string::npos; }))
        << "the mouse stays on";
    ASSERT_TRUE(eventually([&] { return !signal_blocked(terminal.pid(), SIGCONT); })) << "the stop's handler never ended";
    const std::size_t stopped_at = terminal.output().find(mouse_off, asked_at);
    terminal.signal(SIGCONT);
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) { return out.find(mouse_on, stopped_at) != std::string::npos; }))
        << "the resume did not ask for the mouse again";
    terminal.type(press(164, 100) + release(164, 100) + "q");
    ASSERT_EQ(terminal.wait_for_exit(), 0);
    const auto reference = run_headless("tilepad", "{right}q", {.files = {}, .environment = {}, .screen_name = "final.txt"});
    EXPECT_EQ(file_bytes(directory.path() / "final.txt"), reference.file("final.txt")) << "the click after the resume";
    EXPECT_TRUE(terminal.output().ends_with(mouse_off));
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalMouse, ::testing::Values("sixel", "kitty", "cells"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A program that shows no drawing leaves the mouse to the terminal.
TEST(TerminalMouseElsewhere, AProgramWithoutADrawingNeverAsksForTheMouse) {
    const TemporaryDirectory directory;
    PtyTerminal terminal(program_path("whirl640"), terminal_settings(), directory.path(), 100, 30);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1b[c") != std::string::npos; }));
    terminal.type("\x1b[?1;2c");  // a terminal of text only
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("PRESS ANY KEY") != std::string::npos; }));
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.wait_for_exit(), 128 + SIGTERM);
    EXPECT_EQ(terminal.output().find("\x1b[?100"), std::string::npos) << "the mouse was asked for:\n" << terminal.output();
}

}  // namespace
}  // namespace quillwork::testing
