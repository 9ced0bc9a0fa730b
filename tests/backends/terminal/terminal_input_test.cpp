// Typing on the terminal past all measure: 20 MB typed at once, then the quit key or Ctrl+C,
// which end the program at once, while what the program holds of the flood stays small. And a
// terminal that takes nothing more of an animation: the keys are still read and q still ends it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "processes.h"
#include "program_run.h"
#include "pty_terminal.h"
#include "terminal_model.h"

namespace quillwork::testing {
namespace {

const std::string probe = QUILLWORK_BACKENDS_PROBE;
constexpr int columns = 100, rows = 30;
constexpr std::size_t flood_size = 20'000'000;

// A line of /proc/PID/status in kB ("VmRSS", "VmHWM"), or -1.
long status_kb(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
    return -1;
}

struct Ending {
    const char* what;
    std::string key;
    int status;
};

class TerminalFlood : public ::testing::TestWithParam<Ending> {
protected:
    TemporaryDirectory directory;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.what; }

TEST_P(TerminalFlood, EndsTheProgramAtOnceWithTheFloodNeverHeld) {
    PtyTerminal terminal(probe, terminal_settings(), directory.path(), columns, rows);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) {
        TerminalModel model(columns, rows, 8, 16);
        model.feed(out);
        return model.row_text(1) == "PROBE";
    })) << "the probe did not start";
    const long before_kb = status_kb(terminal.pid(), "VmRSS");
    terminal.type(std::string(flood_size, 'a'));  // done once the program has read all but what the terminal holds
    const long peak_kb = status_kb(terminal.pid(), "VmHWM");
    terminal.type(GetParam().key);
    // A program that held the flood would take its 20 million keys one by one, for hours.
    EXPECT_EQ(terminal.wait_for_exit(), GetParam().status) << "not ended after the flood";
    ASSERT_GT(before_kb, 0);
    EXPECT_LT(peak_kb - before_kb, static_cast<long>(flood_size / 1024 / 4))
        << "kB the program grew by while 20 MB were typed (" << before_kb << " kB before)";
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalFlood,
                         ::testing::Values(Ending{"the quit key", "q", 0}, Ending{"Ctrl+C", "\x03", 128 + SIGINT}),
                         [](const auto& info) { return info.index == 0 ? std::string("QuitKey") : std::string("CtrlC"); });

// The process has ended (a zombie the test has not reaped), seen without reading its output.
bool has_ended(pid_t pid) {
    const char state = process_state(pid);
    return state == 0 || state == 'Z';
}

TEST(TerminalOutputPace, ATerminalThatStopsReadingStillHasItsKeysRead) {
    TemporaryDirectory directory;
    PtyTerminal terminal(probe, terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "sixel"}}), directory.path(), columns, rows,
                         columns * 8, rows * 16);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("PROBE") != std::string::npos; }));
    terminal.type("W");  // a line bouncing, a picture each frame
    ASSERT_TRUE(eventually([&] { return terminal.output_full(); })) << "the animation did not fill the terminal";
    terminal.type("xq");  // the bouncing ends, then the program
    EXPECT_TRUE(eventually([&] { return has_ended(terminal.pid()); }))
        << "the program waited for the terminal to take its frames before it read its keys";
    EXPECT_EQ(terminal.wait_for_exit(), 0);
}

}  // namespace
}  // namespace quillwork::testing
