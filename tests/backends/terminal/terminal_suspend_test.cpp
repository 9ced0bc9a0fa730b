// Ctrl+Z and `fg`, over and over, on a program started through a wrapper (a shell script that
// runs it as a child, as `make run` does): the wrapper stops at once and its shell takes the
// terminal back while the program is still giving it back. Every time the program must stop
// and, after `fg`, run on with the terminal raw; at its end the terminal is as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "processes.h"
#include "program_run.h"
#include "tmux_pane.h"

namespace quillwork::testing {
namespace {

const std::string probe = QUILLWORK_BACKENDS_PROBE;
// One key typed after each `fg`, none of them the probe's own (F fails, Q ends it).
constexpr std::string_view keys = "abcdeghijklmnoprstuv";

std::string settings_of(const TmuxPane& pane) {
    std::string settings = command_output("stty -g -F " + shell_quoted(pane.tty()));
    while (!settings.empty() && settings.back() == '\n') settings.pop_back();
    return settings;
}

TEST(TerminalSuspend, AProgramUnderAWrapperStopsAndComesBackEveryTime) {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (Debian package tmux)";
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for a shell with job control";
    const TemporaryDirectory directory("quillwork-suspend");
    write_bytes(directory.path() / "wrapper.sh", "\"$@\"\necho wrapper done\n");
    TmuxPane pane("exec bash --norc --noprofile -i", 100, 30, directory.path());
    pane.send_keys(shell_quoted("stty -g > before; QUILLWORK_DISPLAY=terminal SDL_AUDIODRIVER=dummy sh wrapper.sh " +
                                shell_quoted(probe)) +
                   " Enter");
    ASSERT_TRUE(eventually([&] { return pane.flat().find("PROBE") != std::string::npos; })) << pane.shown();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory.path() / "before"); }));
    const std::string before = file_bytes(directory.path() / "before");
    const pid_t wrapper = pane.program();
    pid_t program = -1;
    ASSERT_TRUE(eventually([&] { return (program = first_child(wrapper)) > 0; })) << "the wrapper started nothing";
    const std::string raw = settings_of(pane);
    ASSERT_NE(raw + "\n", before) << "the program has the terminal raw";

    std::string typed;
    for (int cycle = 1; cycle <= static_cast<int>(keys.size()); ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        pane.send_keys("C-z");
        ASSERT_TRUE(eventually([&] { return process_state(program) == 'T'; })) << "the program did not stop:\n" << pane.shown();
        ASSERT_TRUE(eventually([&] { return pane.flat().find("Stopped") != std::string::npos; })) << pane.shown();

        pane.send_keys("fg Enter");
        const char key = keys[static_cast<std::size_t>(cycle - 1)];
        pane.send_keys(std::string(1, key));
        typed += (typed.empty() ? "" : " ") + std::to_string(static_cast<int>(key));
        ASSERT_TRUE(eventually([&] { return pane.flat().find(typed) != std::string::npos; }))
            << "the program did not come back (state " << process_state(program) << "):\n" << pane.shown();
        EXPECT_EQ(settings_of(pane), raw) << "the terminal is not raw again";
    }
    pane.send_keys("Q");
    ASSERT_TRUE(eventually([&] { return pane.flat().find("wrapper done") != std::string::npos; })) << pane.shown();
    pane.send_keys(shell_quoted("stty -g > settings && mv settings after") + " Enter");
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory.path() / "after"); }));
    EXPECT_EQ(file_bytes(directory.path() / "after"), before) << "the terminal after the program";
}

// Through `sh -c`, the wrapper stops with the program and its shell prints its "Stopped" line
// at once, often before the program has given the terminal back: the line lands where the
// terminal's cursor rests between frames, which is below the picture (rows 1 to 25 in character
// cells here), never inside it, whatever the animation was doing when it stopped.
TEST(TerminalSuspend, ThroughAWrapperTheShellsStoppedLineLandsBelowThePicture) {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (Debian package tmux)";
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for a shell with job control";
    constexpr int cycles = 20, picture_rows = 25;
    const TemporaryDirectory directory("quillwork-suspend");
    TmuxPane pane("exec bash --norc --noprofile -i", 100, 30, directory.path());
    pane.send_keys(shell_quoted("QUILLWORK_DISPLAY=terminal SDL_AUDIODRIVER=dummy sh -c " +
                                shell_quoted(shell_quoted(program_path("whirl320")))) +
                   " Enter");
    pid_t wrapper = -1, program = -1;
    ASSERT_TRUE(eventually([&] { return (wrapper = pane.program()) > 0; })) << "the shell started no wrapper";
    ASSERT_TRUE(eventually([&] { return (program = first_child(wrapper)) > 0; })) << "the wrapper started nothing";
    ASSERT_TRUE(eventually([&] { return pane.flat().find("PRESS ANY KEY TO START") != std::string::npos; }))
        << "no title:\n" << pane.shown();
    const std::string title = pane.shown();
    pane.send_keys("x");  // the title's key: the animation starts
    ASSERT_TRUE(eventually([&] { return pane.shown() != title; })) << "the animation did not start";

    int clean = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        pane.send_keys("C-z");
        ASSERT_TRUE(eventually([&] { return process_state(program) == 'T'; })) << "the program did not stop:\n" << pane.shown();
        ASSERT_TRUE(eventually([&] { return pane.flat().find("Stopped") != std::string::npos; })) << pane.shown();
        const std::vector<std::string> rows = pane.rows();
        const auto stopped = std::find_if(rows.begin(), rows.end(), [](const std::string& row) { return row.find("Stopped") != std::string::npos; });
        const int stopped_row = static_cast<int>(stopped - rows.begin()) + 1;
        EXPECT_GT(stopped_row, picture_rows) << "the shell's line landed inside the picture:\n" << pane.shown();
        if (stopped_row > picture_rows) ++clean;
        pane.send_keys("fg Enter");
        ASSERT_TRUE(eventually([&] { return pane.flat().find("Stopped") == std::string::npos; }))
            << "the picture was not painted again:\n" << pane.shown();
    }
    EXPECT_EQ(clean, cycles) << clean << " of " << cycles << " stops left the shell's line below the picture";
    pane.send_keys("q");
    EXPECT_TRUE(eventually([&] { return first_child(wrapper) <= 0; })) << pane.shown();
}

}  // namespace
}  // namespace quillwork::testing
