// The keys of an interactive back-end on their way to the program: in order, screenshots that
// wait for the keys before them, and what closing the window does with and without a quit key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "dump.h"
#include "quillwork/keyboard.h"
#include "shared/key_inbox.h"
#include "shared/pointer_walk.h"
#include "program_run.h"

namespace quillwork {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test runs in a directory of its own, where screenshots land.
class KeyInboxTest : public ::testing::Test {
protected:
    KeyInboxTest() : before_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "quillwork-inbox-XXXXXX").string();
        directory_ = ::mkdtemp(pattern.data());
        fs::current_path(directory_);
    }
    ~KeyInboxTest() override {
        fs::current_path(before_);
        fs::remove_all(directory_);
    }

    Screen screen;
    std::deque<std::string> buffer;

private:
    fs::path before_;
    fs::path directory_;
};

TEST_F(KeyInboxTest, KeysArriveOldestFirstAndCountAsArrivals) {
    KeyInbox inbox("probe", "");
    inbox.press("a");
    inbox.press(std::string("\0H", 2));
    EXPECT_EQ(inbox.arrivals(), 2u);
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, (std::deque<std::string>{"a", std::string("\0H", 2)}));
    inbox.press("b");
    inbox.discard_keys();
    buffer.clear();
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_TRUE(buffer.empty()) << "discarded keys never arrive";
}

TEST_F(KeyInboxTest, AScreenshotWaitsUntilTheProgramTookEveryKeyBeforeIt) {
    KeyInbox inbox("probe", "");
    inbox.press("a");
    inbox.request_screenshot();
    inbox.press("b");
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, std::deque<std::string>{"a"}) << "b waits behind the screenshot";
    EXPECT_FALSE(fs::exists("probe-001.png"));

    screen.pixels[5] = 1;  // what the program made of the key "a"
    buffer.clear();
    ::testing::internal::CaptureStderr();
    inbox.deliver(buffer, screen, KeyWait::no);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(buffer, std::deque<std::string>{"b"});
    ASSERT_TRUE(fs::exists("probe-001.png"));
    EXPECT_NE(said.find("probe: screenshot saved as " + fs::absolute("probe-001.png").string()), std::string::npos) << said;

    std::FILE* expected = std::fopen("expected.png", "wb");
    ASSERT_TRUE(write_png(expected, screen, 1, PixelAspect{12, 5}));
    std::fclose(expected);
    EXPECT_EQ(testing::file_bytes("probe-001.png"), testing::file_bytes("expected.png"))
        << "the picture at the time it was taken, its pixels 2.4 times as tall as wide";
}

TEST_F(KeyInboxTest, ScreenshotsTakeTheNextFreeName) {
    KeyInbox inbox("tilepad", "");
    write_png("tilepad-001.png", screen);
    ::testing::internal::CaptureStderr();
    inbox.request_screenshot();
    inbox.request_screenshot();
    inbox.deliver(buffer, screen, KeyWait::no);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists("tilepad-002.png"));
    EXPECT_TRUE(fs::exists("tilepad-003.png"));
}

TEST_F(KeyInboxTest, AClosedWindowPressesTheQuitKeyForAPollThatFindsNothing) {
    KeyInbox inbox("tilepad", "Q");
    inbox.press("x");
    inbox.window_closed();
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, std::deque<std::string>{"x"}) << "keys typed before the close come first";
    buffer.clear();
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, std::deque<std::string>{"Q"});
    buffer.clear();
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, std::deque<std::string>{"Q"}) << "pressed again while the program still runs";
}

TEST_F(KeyInboxTest, AClosedWindowEndsAProgramThatIgnoresItsQuitKeyForLong) {
    KeyInbox inbox("tilepad", "Q");
    inbox.window_closed();
    EXPECT_NO_THROW(inbox.end_if_close_overdue());
    std::this_thread::sleep_for(600ms);
    EXPECT_THROW(inbox.end_if_close_overdue(), WindowClosed);
    EXPECT_NO_THROW(inbox.end_if_close_overdue()) << "the end is announced once";
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_TRUE(buffer.empty()) << "no quit key once the end was announced";
}

TEST_F(KeyInboxTest, AProgramThatRunsOnlyLongAfterTheCloseStillGetsItsQuitKey) {
    // As on a loaded machine: nothing of the program runs for a while after the close.
    KeyInbox inbox("tilepad", "Q");
    inbox.window_closed();
    std::this_thread::sleep_for(600ms);
    EXPECT_NO_THROW(inbox.deliver(buffer, screen, KeyWait::no));
    EXPECT_EQ(buffer, std::deque<std::string>{"Q"});
}

TEST_F(KeyInboxTest, AClosedWindowEndsAtOnceAWaitOrAProgramWithoutQuitKey) {
    KeyInbox waiting("tilepad", "Q");
    waiting.window_closed();
    EXPECT_THROW(waiting.deliver(buffer, screen, KeyWait::yes), WindowClosed) << "line input is not typed into";

    KeyInbox no_quit_key("tileview", "");
    no_quit_key.window_closed();
    EXPECT_THROW(no_quit_key.deliver(buffer, screen, KeyWait::no), WindowClosed);
    EXPECT_NO_THROW(no_quit_key.deliver(buffer, screen, KeyWait::no)) << "the end is announced once";
    EXPECT_EQ(no_quit_key.arrivals(), 1u) << "a close wakes a sleeping machine";
}

// Polls as tilepad's loop and its step make them, the program stepping on each arrow it finds.
TEST_F(KeyInboxTest, ThePointersArrowsAndTheKeysAfterThemComeOneByOneAfterAnEmptyPoll) {
    screen.mode = 2;
    screen.pointer_grid = PointerGrid{0, 0, 4, 4, 10, 10};
    KeyInbox inbox("probe", "");
    PointerWalk walk(screen);
    inbox.use_pointer(walk);
    walk.press(9, 1);  // two cells to the right of the cursor's (0, 0)
    inbox.press("q");
    const std::string right = extended_key(scan_right);
    std::vector<std::string> polls;
    for (int poll = 0; poll < 8; ++poll) {
        inbox.deliver(buffer, screen, KeyWait::no);
        std::string found = buffer.empty() ? "" : buffer.front();
        buffer.clear();
        if (found == right) ++screen.pointer_cursor.column;  // the program takes its step
        polls.push_back(found);
    }
    EXPECT_EQ(polls, (std::vector<std::string>{"", right, "", right, "", "q", "", ""}))
        << "each key is pressed after a poll that found none, and the walk's arrows come before the q typed after it";
}

TEST_F(KeyInboxTest, AReadThatWaitsTakesThePointersArrowAtOnce) {
    screen.mode = 2;
    screen.pointer_grid = PointerGrid{0, 0, 4, 4, 10, 10};
    KeyInbox inbox("probe", "");
    PointerWalk walk(screen);
    inbox.use_pointer(walk);
    walk.press(1, 5);
    inbox.deliver(buffer, screen, KeyWait::yes);
    EXPECT_EQ(buffer, std::deque<std::string>{extended_key(scan_down)});
}

// A paste up to the bound reaches the program whole; past it the typing is a flood, thrown away
// with what waits in the machine's buffer too, and the quit key still gets through at once.
TEST_F(KeyInboxTest, AFloodIsThrownAwayButItsQuitKeyGetsThrough) {
    KeyInbox inbox("whirl320", "Q");
    for (std::size_t i = 0; i < most_typed_ahead; ++i) inbox.press("a");
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer.size(), most_typed_ahead) << "a long paste is kept";

    inbox.press("b");  // one more than the program may have waiting
    for (int i = 0; i < 100'000; ++i) inbox.press("c");
    inbox.press("q");
    inbox.press("d");
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, std::deque<std::string>{"q"}) << "the flood goes, with the keys the program had not read";

    buffer.clear();
    inbox.press("e");
    std::this_thread::sleep_until(RealClock::now() + flood_pause);  // the typing pauses
    inbox.press("f");
    inbox.deliver(buffer, screen, KeyWait::no);
    EXPECT_EQ(buffer, std::deque<std::string>{"f"}) << "the flood lasts until the typing pauses";

    KeyInbox no_quit_key("wordtint", "");
    for (std::size_t i = 0; i <= most_typed_ahead; ++i) no_quit_key.press("q");
    buffer.clear();
    no_quit_key.deliver(buffer, screen, KeyWait::no);
    EXPECT_TRUE(buffer.empty()) << "without a quit key, no key is one";
}

}  // namespace
}  // namespace quillwork
