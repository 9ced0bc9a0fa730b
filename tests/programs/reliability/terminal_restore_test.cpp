// The terminal given back when a signal ends a program in its text-mode phase, on a tmux pane:
// wordtint at its first question and whirl640 at its title screen, ended by SIGINT, SIGTERM,
// SIGHUP, SIGQUIT or a crash (SIGSEGV, SIGABRT), leave the terminal's settings (stty -g) as
// they were before the program and the cursor visible. The back-end's own tests cover the
// other ways out (the end, a fatal error, no window for a graphics mode, Ctrl+Z).
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "child_run.h"
#include "terminal_pane.h"

namespace quillwork::testing {
namespace {

struct TextPhase {
    std::string program;
    std::string shown;  // on the pane once the program is in its phase
};

const TextPhase phases[] = {
    {"wordtint", "OPEN FILE(Y/N)?"},
    {"whirl640", "PRESS ANY KEY TO START"},
};

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT};

// The terminal's settings before the program, and the program in its phase on the terminal.
void expect_in_phase(const ProgramOnTerminal& terminal, const std::string& shown) {
    ASSERT_TRUE(terminal.wait_for_text(shown)) << "the program never showed '" << shown << "':\n" << terminal.shown();
    ASSERT_FALSE(terminal.settings_before().empty()) << "the shell noted no settings";
    EXPECT_NE(terminal.settings_now(), terminal.settings_before()) << "the program has the terminal in raw mode";
}

void expect_given_back(const ProgramOnTerminal& terminal) {
    EXPECT_EQ(terminal.settings_after(), terminal.settings_before()) << "stty -g after the program";
    EXPECT_TRUE(terminal.cursor_visible()) << "the cursor after the program:\n" << terminal.shown();
}

class SignalAtTextPhase : public ::testing::TestWithParam<std::tuple<TextPhase, int>> {};

TEST_P(SignalAtTextPhase, LeavesTheTerminalAsItWas) {
    if (!ProgramOnTerminal::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    const auto& [phase, signal_number] = GetParam();
    const TemporaryDirectory scratch("quillwork-terminal");
    const ProgramOnTerminal terminal(phase.program, scratch.path());
    expect_in_phase(terminal, phase.shown);
    const pid_t program = terminal.program_id();
    ASSERT_GT(program, 0) << "the shell noted no process id";

    ASSERT_EQ(::kill(program, signal_number), 0);
    const auto status = terminal.wait_for_status();
    ASSERT_TRUE(status) << "the program did not end:\n" << terminal.shown();
    EXPECT_EQ(*status, 128 + signal_number) << "the signal ends the program";
    expect_given_back(terminal);
}

void PrintTo(const TextPhase& phase, std::ostream* out) { *out << phase.program; }

std::string case_name(const ::testing::TestParamInfo<SignalAtTextPhase::ParamType>& info) {
    std::string name = std::get<0>(info.param).program + "_SIG" + ::sigabbrev_np(std::get<1>(info.param));
    return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, SignalAtTextPhase,
                         ::testing::Combine(::testing::ValuesIn(phases), ::testing::ValuesIn(ending_signals)), case_name);

}  // namespace
}  // namespace quillwork::testing
