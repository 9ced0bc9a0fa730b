// Tones and pauses on the machine's clock: tones never overlap, every call is logged, and the
// checks of play_tone.
#include <chrono>
#include <filesystem>

#include "machine_fixture.h"
#include "program_run.h"
#include "quillwork/sound.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

// Measures sound by the machine's emulated time: a test reads the time, calls play_tone or pause,
// and compares the difference. Tone lengths count in ticks of 1/18.2 second, about 55 ms, so the
// order of calls within a test decides what has to wait.
class Sound : public MachineTest {};

TEST_F(Sound, ACallWaitsForTheToneBeforeIt) {
    const auto tick = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1 / 18.2));
    const Duration start = m().emulated_time();
    play_tone(440, 2);
    const Duration after_first = m().emulated_time();
    EXPECT_LT(after_first - start, tick) << "the first tone returns while it sounds";
    play_tone(880, 2);
    // A two-tick tone lasts about 110 ms. The second call waits that long, then returns while its
    // own tone sounds, hence under three ticks.
    EXPECT_GE(m().emulated_time() - start, 2 * tick) << "the second waited for the first to end";
    EXPECT_LT(m().emulated_time() - start, 3 * tick);
}

TEST_F(Sound, DurationZeroStopsTheSoundWithoutWaiting) {
    play_tone(440, 18);
    const Duration before = m().emulated_time();
    play_tone(0, 0);
    EXPECT_LT(m().emulated_time() - before, 10ms);
    // Had the 18-tick tone, nearly a second, still been sounding, this call would have waited for
    // it.
    play_tone(300, 1);
    EXPECT_LT(m().emulated_time() - before, 10ms) << "nothing was sounding any more";
}

TEST_F(Sound, ToneArgumentsAreChecked) {
    EXPECT_EQ(error_of([] { play_tone(440, -1); }), 5);
    EXPECT_EQ(error_of([] { play_tone(-1, 2); }), 5);
    EXPECT_EQ(error_of([] { play_tone(32768, 2); }), 5);
    EXPECT_EQ(error_of([] { play_tone(20, 2); }), 0) << "below 37 Hz is silence, not an error";
    EXPECT_EQ(error_of([] { play_tone(32767, 0.4f); }), 0);
}

TEST_F(Sound, EveryToneIsLoggedInCallOrder) {
    const auto log = std::filesystem::temp_directory_path() / ("quillwork-tones-" + std::to_string(::getpid()));
    MachineSettings settings;
    settings.tone_log_path = log.string();
    start("", settings);
    play_tone(1036, 2);
    // Halves round to the even number in the log: 37.5 becomes 38, 2.5 becomes 2.
    play_tone(37.5f, 2.5f);
    play_tone(20, 0);
    EXPECT_EQ(file_bytes(log), "1036 2\n38 2\n20 0\n");
    std::filesystem::remove(log);
}

TEST_F(Sound, APauseCountsOneMillisecondAStep) {
    const Duration before = m().emulated_time();
    pause(750);
    EXPECT_EQ(m().emulated_time() - before, 750ms);
    // A negative count adds no time.
    pause(-3);
    EXPECT_EQ(m().emulated_time() - before, 750ms);
}

}  // namespace
}  // namespace quillwork::testing
