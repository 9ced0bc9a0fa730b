// The window's and the terminal's waits for keys, over scripted steps: the picture presented
// before each sleep, input gathered after it, a sleep ended by a key's arrival, and a wait for a
// key that can never come ended with WindowClosed.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "shared/key_waits.h"

namespace quillwork {
namespace {

using namespace std::chrono_literals;

// Steps that write down what was asked of them; a key typed during the `key_in_wait`th wait
// (from 1) reaches the inbox at the next gathering, as from a real keyboard. A wait that goes on
// for ever throws instead.
class ScriptedSteps : public WaitSteps {
public:
    explicit ScriptedSteps(KeyInbox& inbox) : inbox_(inbox) {}

    bool gone = false;
    int key_in_wait = 0;  // 0: no key comes
    RealClock::time_point wake = RealClock::time_point::max();
    std::vector<std::string> taken;
    std::vector<RealClock::time_point> waited_until;

    bool input_gone() const override { return gone; }
    void gather_input() override {
        taken.push_back("gather");
        if (typed_) inbox_.press(*std::exchange(typed_, std::nullopt));
    }
    void present_if_due() override { taken.push_back("present"); }
    RealClock::time_point next_wake() const override { return wake; }
    void wait_for_input(RealClock::time_point until) override {
        taken.push_back("wait");
        waited_until.push_back(until);
        if (waited_until.size() > 100) throw std::runtime_error("the wait does not end");
        if (static_cast<int>(waited_until.size()) == key_in_wait) typed_ = "a";
    }

private:
    KeyInbox& inbox_;
    std::optional<std::string> typed_;
};

using Steps = std::vector<std::string>;

struct KeyWaitsTest : ::testing::Test {
    Screen screen;
    KeyInbox inbox{"probe", ""};
    ScriptedSteps steps{inbox};
    KeyWaits waits{inbox, screen, steps};
    std::deque<std::string> buffer;
};

TEST_F(KeyWaitsTest, AWaitForAKeyPresentsSleepsUntilTheNextWakeAndGathersUntilOneCame) {
    steps.key_in_wait = 2;
    steps.wake = RealClock::now() + 1h;
    waits.collect_keys(buffer, KeyWait::yes);
    EXPECT_EQ(buffer, std::deque<std::string>{"a"});
    EXPECT_EQ(steps.taken, (Steps{"present", "wait", "gather", "present", "wait", "gather"}));
    EXPECT_EQ(steps.waited_until, (std::vector{steps.wake, steps.wake}));

    steps.taken.clear();
    inbox.press("b");
    waits.collect_keys(buffer, KeyWait::yes);
    EXPECT_EQ(buffer, (std::deque<std::string>{"a", "b"}));
    EXPECT_TRUE(steps.taken.empty()) << "a key already waiting is taken without a wait";
}

TEST_F(KeyWaitsTest, AWaitForAKeyThatCanNeverComeEndsTheProgramButAPollDoesNot) {
    steps.gone = true;
    waits.collect_keys(buffer, KeyWait::no);
    EXPECT_TRUE(buffer.empty());
    inbox.press("a");
    waits.collect_keys(buffer, KeyWait::yes);
    EXPECT_EQ(buffer, std::deque<std::string>{"a"}) << "what was typed before still arrives";
    buffer.clear();
    EXPECT_THROW(waits.collect_keys(buffer, KeyWait::yes), WindowClosed);
    EXPECT_TRUE(steps.taken.empty());
    waits.sleep_until(RealClock::now() + 1h);
    EXPECT_TRUE(steps.taken.empty()) << "a sleep with no input to wait for ends at once";
}

TEST_F(KeyWaitsTest, ASleepEndsWhenAKeyArrivesAndWaitsNoLaterThanItsDeadlineOrTheNextWake) {
    struct Case {
        RealClock::duration deadline, wake, waited;
    };
    const Case cases[] = {{1h, 10min, 10min}, {10min, 1h, 10min}};
    for (const Case& c : cases) {
        const auto now = RealClock::now();
        steps.taken.clear();
        steps.waited_until.clear();
        steps.key_in_wait = 2;
        steps.wake = now + c.wake;
        waits.sleep_until(now + c.deadline);
        EXPECT_EQ(steps.taken, (Steps{"gather", "present", "wait", "gather", "present", "wait", "gather"}));
        EXPECT_EQ(steps.waited_until, (std::vector{now + c.waited, now + c.waited}));
    }
    EXPECT_TRUE(buffer.empty()) << "the keys wait in the inbox for the program's next read";
    waits.collect_keys(buffer, KeyWait::no);
    EXPECT_EQ(buffer, (std::deque<std::string>{"a", "a"}));
}

TEST_F(KeyWaitsTest, ASleepPastItsDeadlineStillGathersAndPresentsOnce) {
    waits.sleep_until(RealClock::now() - 1ms);
    EXPECT_EQ(steps.taken, (Steps{"gather", "present"}));
}

}  // namespace
}  // namespace quillwork
