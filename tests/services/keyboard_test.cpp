// The keyboard buffer under the scripted machine's typist: a poll that finds the buffer empty
// lets the script press its next key just after it; bursts; waits; shots.
#include <filesystem>

#include "dump.h"
#include "machine_fixture.h"
#include "program_run.h"
#include "quillwork/keyboard.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// Drives read_key and wait_key from key scripts and checks at which poll each key, wait and shot
// takes effect. A single key is pressed after a poll that found the buffer empty, so it is
// returned by the next poll. A test with a script calls start before anything else, since that
// replaces the machine and its screen. Reading on after the script has run out raises
// ScriptExhausted.
class Keyboard : public MachineTest {};

TEST_F(Keyboard, EachKeyIsPressedJustAfterAPollFindsTheBufferEmpty) {
    start("a{wait 2}{up}");
    // Poll 1 is empty and lets a be pressed; poll 2 takes it. The next three are empty, two for
    // the wait and one that presses {up}, which poll 6 takes.
    const std::vector<std::string> polls = {"", "a", "", "", "", extended_key(scan_up)};
    for (std::size_t i = 0; i < polls.size(); ++i) EXPECT_EQ(read_key(), polls[i]) << "poll " << i + 1;
    EXPECT_THROW(read_key(), ScriptExhausted) << "the script has nothing left";
}

TEST_F(Keyboard, ExtendedKeysAreNulAndTheScanCode) {
    start("{up}{down}{left}{right}{home}{end}{pgup}{pgdn}{ins}{del}{f1}{f10}{scan 59}");
    const int scans[] = {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 68, 59};
    for (const int scan : scans) {
        EXPECT_EQ(m().wait_key(), std::string({'\0', static_cast<char>(scan)}));
    }
    // M is code 77, the scan code of the right arrow; the length 2 keeps the zero byte from ending
    // the string.
    EXPECT_EQ(extended_key(scan_right), std::string("\0M", 2));
}

TEST_F(Keyboard, ABurstFillsTheBufferAtOnce) {
    start("{burst}{right}{right}x{/burst}y");
    EXPECT_EQ(read_key(), "");
    EXPECT_EQ(read_key(), extended_key(scan_right));
    EXPECT_EQ(read_key(), extended_key(scan_right)) << "the second key already waits";
    EXPECT_EQ(read_key(), "x");
    EXPECT_EQ(read_key(), "");
    EXPECT_EQ(read_key(), "y");
}

// A burst longer than the script reads at a time still fills the buffer at once as the program
// sees it: every poll finds its next key until the last; the buffer holds a few steps of it.
TEST_F(Keyboard, ALongBurstWaitsWholeYetTheBufferStaysSmall) {
    // Three full steps and part of another, so the buffer has to be topped up several times during
    // the burst.
    const std::size_t length = 3 * burst_step_keys + 5;
    std::string keys;
    // The b is the first key past one full step, with a line break before it that must press
    // nothing.
    for (std::size_t i = 0; i < length; ++i) keys += i == burst_step_keys ? "\nb" : i % 2 ? "a" : "{right}";
    start("{burst}" + keys + "\n{/burst}y");
    EXPECT_EQ(read_key(), "");
    std::size_t most_waiting = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::string expected = i == burst_step_keys ? "b" : i % 2 ? "a" : extended_key(scan_right);
        ASSERT_EQ(read_key(), expected) << "key " << i << " of the burst";
        most_waiting = std::max(most_waiting, m().keys.size());
    }
    EXPECT_LE(most_waiting, 2 * burst_step_keys);
    EXPECT_EQ(read_key(), "") << "the burst is over";
    EXPECT_EQ(read_key(), "y");
}

TEST_F(Keyboard, DiscardingTypedKeysDropsTheRestOfALongBurst) {
    start("{burst}" + std::string(5 * burst_step_keys, 'a') + "{/burst}y");
    EXPECT_EQ(read_key(), "");
    EXPECT_EQ(read_key(), "a");
    m().keys.clear();  // as the error report's wait does
    // Clearing keys empties only the buffer; the rest of the burst is still with the backend and
    // would be typed next without this call.
    m().backend().discard_typed_keys();
    EXPECT_EQ(read_key(), "");
    EXPECT_EQ(read_key(), "y");
}

TEST_F(Keyboard, AWaitingReadSpendsWaitsAtOnce) {
    start("{wait 1000}k");
    EXPECT_EQ(m().wait_key(), "k");
    EXPECT_THROW(m().wait_key(), ScriptExhausted);
}

TEST_F(Keyboard, AShotShowsTheScreenAtThePollAfterWhatPrecedesIt) {
    // The process id keeps test runs going on side by side out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("quillwork-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "first.txt").string(), second = (dir / "second.txt").string();
    start("{shot " + first + "}a{shot " + second + "}");
    set_screen_mode(2);
    EXPECT_EQ(read_key(), "") << "the first poll writes the first shot and presses a";
    move_cursor(1, 1);
    write_text("A", LineEnd::no);
    EXPECT_EQ(read_key(), "a");
    EXPECT_THROW(read_key(), ScriptExhausted) << "the second shot comes at this poll, then the script is out";
    EXPECT_EQ(read_dump(first).text(1, 1, 1), " ");
    EXPECT_EQ(read_dump(second).text(1, 1, 1), "A");
    EXPECT_EQ(read_dump(second).mode, 2);
    std::filesystem::remove_all(dir);
}

TEST_F(Keyboard, TheTextDumpHasItsSectionsInOrder) {
    set_screen_mode(1);
    move_cursor(2, 3);
    write_text("\x01\x80", LineEnd::no);
    plot_point(0, 0, 2);
    const std::string dump = text_dump(screen());
    // Two characters written from column 3 leave the cursor at column 5, and the point plotted at
    // (0, 0) is the leading 2.
    EXPECT_TRUE(dump.starts_with("mode 1\nsize 320 200\ncursor 2 5\npixels\n2000"));
    const Dump parsed = parse_dump(dump);
    EXPECT_EQ(parsed.text(2, 3, 2), "\u263A\u00C7");
    EXPECT_EQ(parsed.row_text(25), std::string(40, ' '));
    set_screen_mode(0);
    EXPECT_TRUE(text_dump(screen()).starts_with("mode 0\nsize 80 25\ncursor 1 1\ntext\n"));
}

}  // namespace
}  // namespace quillwork::testing
