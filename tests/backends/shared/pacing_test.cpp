// The emulated clock against the real one, with a paced back-end that only records what the
// machine asks of it: stretches that grow while nothing changes, input pumped just before every
// show, a key that wakes the machine at once, and pauses that are slept in full. The clock runs many times faster than real time here,
// so the real sleeps are short; nothing below depends on how long they take.
#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "shared/frame_pacer.h"
#include "shared/frame_stats.h"
#include "machine.h"
#include "program_run.h"

namespace quillwork {
namespace {

using namespace std::chrono_literals;

struct Record {
    int shows = 0;
    int shows_not_just_after_a_pump = 0;
    bool just_pumped = false;  // the last call was pump_input
    std::vector<RealClock::time_point> sleeps;  // the deadlines asked for
    bool key_on_next_sleep = false;             // the next sleep ends at once, as for a key
};

class RecordingBackend : public Backend {
public:
    explicit RecordingBackend(Record& record) : record_(record) {}
    void pump_input() override { record_.just_pumped = true; }
    void show(const Screen&) override {
        ++record_.shows;
        if (!std::exchange(record_.just_pumped, false)) ++record_.shows_not_just_after_a_pump;
    }
    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override {
        record_.just_pumped = false;
        if (wait == KeyWait::yes) buffer.emplace_back("k");
    }
    void discard_typed_keys() override {}
    void sleep_until(RealClock::time_point deadline) override {
        record_.just_pumped = false;
        record_.sleeps.push_back(deadline);
        if (record_.key_on_next_sleep) {
            record_.key_on_next_sleep = false;
            return;
        }
        std::this_thread::sleep_until(deadline);
    }
    void sound(int, std::chrono::nanoseconds) override {}
    void mode_changed(const Screen&) override {}
    bool paced() const override { return true; }
    void end(ProgramEnding, const Screen&) override {}

private:
    Record& record_;
};

class Pacing : public ::testing::Test {
protected:
    Pacing() { start(1000); }
    void start(double speed) {
        MachineSettings settings;
        settings.speed = speed;
        machine_ = std::make_unique<Machine>([this](const Screen&) { return std::make_unique<RecordingBackend>(record); },
                                             settings);
    }
    Machine& m() { return *machine_; }

    Record record;

private:
    std::unique_ptr<Machine> machine_;
};

TEST_F(Pacing, AProgramPollingAnUnchangedScreenWakesInLongStretches) {
    while (m().emulated_time() < 10s) m().poll_key();
    // Stretches of 5, 10, 20, 40 ms, then 50 ms: about 200 in ten seconds, not 2000.
    EXPECT_GE(record.shows, 195);
    EXPECT_LE(record.shows, 210);
}

TEST_F(Pacing, AChangingPictureIsPacedInShortStretches) {
    while (m().emulated_time() < 1s) {
        m().poll_key();
        ++m().screen.version;
    }
    EXPECT_GE(record.shows, 195);  // every 5 ms
    EXPECT_LE(record.shows, 201);
}

TEST_F(Pacing, InputIsPumpedJustBeforeEveryShow) {
    while (m().emulated_time() < 1s) m().poll_key();
    m().wait_key();
    EXPECT_GT(record.shows, 1);
    EXPECT_EQ(record.shows_not_just_after_a_pump, 0) << "a poll after a pace would miss what the display saw";
}

TEST_F(Pacing, AKeyEndsTheSleepOfABusyProgramAtOnce) {
    start(10);  // a stretch of 50 ms sleeps 5 ms
    for (int i = 0; i < 100; ++i) m().poll_key();  // a few stretches long enough to sleep in
    const std::size_t before = record.sleeps.size();
    record.key_on_next_sleep = true;
    while (record.sleeps.size() == before) m().poll_key();
    EXPECT_EQ(record.sleeps.size(), before + 1) << "the machine did not go back to sleep after the key";
    const auto after_key = RealClock::now();
    const Duration woken_at = m().emulated_time();
    while (record.sleeps.size() == before + 1) m().poll_key();
    EXPECT_LE(m().emulated_time() - woken_at, 6ms) << "the program's answer to the key is paced in short stretches again";
    EXPECT_LT(record.sleeps.back() - after_key, 1ms) << "the clock starts from the moment the key came";
}

TEST_F(Pacing, APauseIsSleptInFullWhenAKeyArrives) {
    m().poll_key();
    record.key_on_next_sleep = true;
    m().wait(2s);
    ASSERT_EQ(record.sleeps.size(), 2u) << "woken by the key, the machine sleeps again until the pause is over";
    EXPECT_EQ(record.sleeps[0], record.sleeps[1]);
}

TEST(FramePacer, AFrameIsDueARefreshAfterTheLastAndFramesAreCounted) {
    FramePacer frames("");
    frames.set_refresh_rate(50);
    const auto now = RealClock::now();
    EXPECT_TRUE(frames.due(now));
    frames.presented(now);
    EXPECT_FALSE(frames.due(now + 19ms));
    EXPECT_TRUE(frames.due(now + 20ms));
    EXPECT_EQ(frames.next_frame(), now + 20ms);
    EXPECT_EQ(frames.frames(), 1u);
}

TEST(FramePacer, TheStatisticsNameFramesSecondsAndTheRate) {
    const auto path = std::filesystem::temp_directory_path() / ("quillwork-stats-" + std::to_string(::getpid()));
    FramePacer frames(path.string());
    for (int i = 0; i < 3; ++i) frames.presented(RealClock::now());
    frames.write_stats();
    const std::string text = testing::file_bytes(path);
    std::filesystem::remove(path);
    unsigned long long count = 0;
    double seconds = -1, rate = -1;
    ASSERT_EQ(std::sscanf(text.c_str(), "frames %llu\nseconds %lf\nframes_per_second %lf\n", &count, &seconds, &rate), 3) << text;
    EXPECT_EQ(count, 3u);
    EXPECT_GE(seconds, 0);
    EXPECT_GE(rate, 0);
}

TEST(FrameStats, TheFirstLinesAreFixedPointRoundedToTheNearest) {
    struct Case {
        std::uint64_t frames;
        std::int64_t nanoseconds;
        std::string text;
    };
    const Case cases[] = {
        {0, 0, "frames 0\nseconds 0.000\nframes_per_second 0.00\n"},
        {313, 6'692'000'000, "frames 313\nseconds 6.692\nframes_per_second 46.77\n"},
        {1, 1'999'500'000, "frames 1\nseconds 2.000\nframes_per_second 0.50\n"},  // half a millisecond rounds up
        {2, 3'000'000'000, "frames 2\nseconds 3.000\nframes_per_second 0.67\n"},
        {60, 1'000'000'000, "frames 60\nseconds 1.000\nframes_per_second 60.00\n"},
        {5, 42'000, "frames 5\nseconds 0.000\nframes_per_second 119047.62\n"},
        {7, -5, "frames 7\nseconds 0.000\nframes_per_second 0.00\n"},  // a clock gone back counts as none
        {18'446'744'073'709'551'615u, 1, "frames 18446744073709551615\nseconds 0.000\nframes_per_second "
                                         "18446744073709551615000000000.00\n"},
    };
    for (const Case& c : cases) {
        char text[frame_stats_size];
        EXPECT_EQ(std::string(text, frame_stats_text(text, c.frames, c.nanoseconds)), c.text) << c.frames << " in " << c.nanoseconds;
    }
}

}  // namespace
}  // namespace quillwork
