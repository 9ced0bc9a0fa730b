// The terminal given back when a signal ends a program in its text-mode phase, on a tmux pane:
// wordtint at its first question and whirl640 at its title screen, ended by any signal whose
// default action ends a program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE, SIGXCPU,
// a crash, a real-time signal, ...), leave the terminal's settings (stty -g) as they were
// before the program and the cursor visible, and end by that signal. SIGXFSZ stays ignored.
// After SIGSTOP and SIGCONT the program has the terminal raw again and redraws its screen,
// whatever the shell did to the terminal meanwhile. The back-end's own tests cover the other
// ways out (the end, a fatal error, no window for a graphics mode, Ctrl+Z).
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "child_run.h"
#include "processes.h"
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

// Every signal whose default action ends a program, but SIGKILL (which cannot be caught)
// and SIGXFSZ (which the services ignore).
const int ending_signals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGPIPE,
                              SIGXCPU, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS,  SIGIO,   SIGSTKFLT, SIGPWR,
                              SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGRTMIN, SIGRTMAX};

std::string signal_name(int signal_number) {
    if (const char* name = ::sigabbrev_np(signal_number)) return std::string("SIG") + name;
    if (signal_number == SIGRTMAX) return "SIGRTMAX";
    if (signal_number >= SIGRTMIN) return "SIGRTMIN_" + std::to_string(signal_number - SIGRTMIN);
    return "signal" + std::to_string(signal_number);
}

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
    return std::get<0>(info.param).program + "_" + signal_name(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Programs, SignalAtTextPhase,
                         ::testing::Combine(::testing::ValuesIn(phases), ::testing::ValuesIn(ending_signals)), case_name);

std::string phase_name(const ::testing::TestParamInfo<TextPhase>& info) { return info.param.program; }

class IgnoredSignalAtTextPhase : public ::testing::TestWithParam<TextPhase> {};

// True while `signal_number` waits to be delivered to `process` (an ignored signal never does).
bool signal_pending(pid_t process, int signal_number) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("ShdPnd:") || line.starts_with("SigPnd:"))
            if ((std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1)) & 1) return true;
    return false;
}

// A file grown past the size limit is error 61, so SIGXFSZ must not end the program.
TEST_P(IgnoredSignalAtTextPhase, SigxfszLeavesTheProgramRunning) {
    if (!ProgramOnTerminal::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    const TemporaryDirectory scratch("quillwork-terminal");
    const ProgramOnTerminal terminal(GetParam().program, scratch.path());
    expect_in_phase(terminal, GetParam().shown);
    const pid_t program = terminal.program_id();
    ASSERT_GT(program, 0) << "the shell noted no process id";

    ASSERT_EQ(::kill(program, SIGXFSZ), 0);
    ASSERT_TRUE(eventually([&] { return !signal_pending(program, SIGXFSZ); }));
    ASSERT_EQ(::kill(program, SIGTERM), 0);  // only now: of two pending signals SIGTERM would go first
    const auto status = terminal.wait_for_status();
    ASSERT_TRUE(status) << "the program did not end:\n" << terminal.shown();
    EXPECT_EQ(*status, 128 + SIGTERM) << "SIGXFSZ ended the program";
    expect_given_back(terminal);
}

INSTANTIATE_TEST_SUITE_P(Programs, IgnoredSignalAtTextPhase, ::testing::ValuesIn(phases), phase_name);

// What the shell does to the terminal while the program is stopped. A shell with job control
// puts its own settings back when a job stops; a signal sent from elsewhere leaves the
// terminal raw. Either way, the shell's prompt and echo may be on the screen.
enum class WhileStopped { shell_takes_the_terminal, terminal_left_raw };

void PrintTo(WhileStopped stopped, std::ostream* out) {
    *out << (stopped == WhileStopped::shell_takes_the_terminal ? "the shell takes the terminal" : "the terminal left raw");
}

class StopAndContinueAtTextPhase : public ::testing::TestWithParam<std::tuple<TextPhase, WhileStopped>> {};

TEST_P(StopAndContinueAtTextPhase, ComesBackWhole) {
    if (!ProgramOnTerminal::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    const auto& [phase, while_stopped] = GetParam();
    const TemporaryDirectory scratch("quillwork-terminal");
    const ProgramOnTerminal terminal(phase.program, scratch.path());
    expect_in_phase(terminal, phase.shown);
    const std::string raw = terminal.settings_now();
    const bool cursor_shown = terminal.cursor_visible();  // wordtint's question shows it, whirl's title not
    const pid_t program = terminal.program_id();
    ASSERT_GT(program, 0) << "the shell noted no process id";

    ASSERT_EQ(::kill(program, SIGSTOP), 0);
    ASSERT_TRUE(eventually([&] { return process_state(program) == 'T'; })) << "SIGSTOP did not stop the program";
    if (while_stopped == WhileStopped::shell_takes_the_terminal) terminal.set_settings(terminal.settings_before());
    terminal.write_to_terminal("\x1b[H\x1b[2J\x1b[?25h$ fg\r\n");
    ASSERT_TRUE(terminal.wait_for_text("$ fg"));
    ASSERT_EQ(terminal.shown().find(phase.shown), std::string::npos) << "the screen was not cleared";

    ASSERT_EQ(::kill(program, SIGCONT), 0);
    EXPECT_TRUE(terminal.wait_for_text(phase.shown)) << "the screen was not redrawn:\n" << terminal.shown();
    EXPECT_TRUE(eventually([&] { return terminal.settings_now() == raw; })) << "the terminal is not raw again";
    EXPECT_TRUE(eventually([&] { return terminal.cursor_visible() == cursor_shown; })) << "the cursor is not as it was";

    ASSERT_EQ(::kill(program, SIGTERM), 0);
    const auto status = terminal.wait_for_status();
    ASSERT_TRUE(status) << "the program did not end:\n" << terminal.shown();
    EXPECT_EQ(*status, 128 + SIGTERM);
    expect_given_back(terminal);
}

std::string stop_case_name(const ::testing::TestParamInfo<StopAndContinueAtTextPhase::ParamType>& info) {
    return std::get<0>(info.param).program +
           (std::get<1>(info.param) == WhileStopped::shell_takes_the_terminal ? "_ShellTakesTheTerminal" : "_TerminalLeftRaw");
}

INSTANTIATE_TEST_SUITE_P(Programs, StopAndContinueAtTextPhase,
                         ::testing::Combine(::testing::ValuesIn(phases),
                                            ::testing::Values(WhileStopped::shell_takes_the_terminal, WhileStopped::terminal_left_raw)),
                         stop_case_name);

}  // namespace
}  // namespace quillwork::testing
