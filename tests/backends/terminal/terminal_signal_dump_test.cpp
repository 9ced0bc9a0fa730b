// SIGTERM, SIGINT and SIGHUP end a program on the terminal as its other ends do: the final dump
// (QUILLWORK_SCREEN) shows the screen as it stood, the statistics are written, the terminal is
// given back (the cursor shown, last), and the program still ends by the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "ending_signal.h"
#include "program_run.h"
#include "pty_terminal.h"
#include "terminal/terminal_session.h"
#include "terminal_model.h"

namespace quillwork::testing {
namespace {

const std::string probe = QUILLWORK_BACKENDS_PROBE;
constexpr int columns = 100, rows = 30;

class TerminalSignalDump : public ::testing::TestWithParam<int> {};

TEST_P(TerminalSignalDump, WritesTheScreenAsItStoodAndGivesTheTerminalBack) {
    const TemporaryDirectory directory;
    PtyTerminal terminal(probe, terminal_settings(), directory.path(), columns, rows);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1b[c") != std::string::npos; }));
    terminal.type("\x1b[?1;2c" "ab");  // a terminal of text only answers; then two keys
    ASSERT_TRUE(terminal.read_until([](const std::string& out) {
        TerminalModel model(columns, rows, 8, 16);
        model.feed(out);
        return model.row_text(2) == "97 98";
    })) << "the keys were not echoed";

    terminal.signal(GetParam());
    ASSERT_EQ(terminal.wait_for_exit(), 128 + GetParam()) << "the signal ends the program";
    const auto reference = run_headless(probe, "ab{wait 1}", {.files = {}, .environment = {}, .screen_name = "final.txt"});
    ASSERT_EQ(reference.status, 2) << reference.error_output;
    EXPECT_EQ(file_bytes(directory.path() / "final.txt"), reference.file("final.txt"));
    EXPECT_NE(file_bytes(directory.path() / "stats.txt").find("frames "), std::string::npos) << "no statistics";
    EXPECT_TRUE(terminal.output().ends_with("\x1b[?25h")) << "the cursor is not shown at the end";
}

// True while `signal_number` waits to be delivered to `process`.
bool signal_pending(pid_t process, int signal_number) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("ShdPnd:") || line.starts_with("SigPnd:"))
            if ((std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1)) & 1) return true;
    return false;
}

// A program stuck where the machine never looks (here: nothing but pause) is only noted by the
// first signal; the second ends it at once, the terminal given back first.
TEST_P(TerminalSignalDump, ASecondSignalEndsAStuckProgramAtOnce) {
    PtyTerminal terminal(
        [] {
            const EndingSignalWatch watch;
            const TerminalSession session("stuck");
            while (true) ::pause();
            return 0;
        },
        columns, rows);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1b[?25l") != std::string::npos; }))
        << "the terminal was never taken";
    terminal.signal(GetParam());
    ASSERT_TRUE(eventually([&] { return !signal_pending(terminal.pid(), GetParam()); })) << "the first was never delivered";
    terminal.signal(GetParam());
    ASSERT_EQ(terminal.wait_for_exit(), 128 + GetParam());
    EXPECT_TRUE(terminal.output().ends_with("\x1b[?25h")) << "the terminal was not given back";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignalDump, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
}  // namespace quillwork::testing
