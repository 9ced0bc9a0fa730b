// The speaker's square waves: tones one after the other for their whole lengths, silence below
// 37 Hz, and a stop that drops what waits.
#include <gtest/gtest.h>

#include <vector>

#include "shared/tone_queue.h"

namespace quillwork {
namespace {

using namespace std::chrono_literals;

// At 8000 samples a second a millisecond is 8 samples, so 250ms is 2000 samples and 100ms is 800.
constexpr int rate = 8000;

std::vector<std::int16_t> render(ToneQueue& tones, std::size_t count) {
    // 1234 is neither silence nor the amplitude of 1000, so a sample that render leaves unwritten
    // fails the checks below.
    std::vector<std::int16_t> samples(count, 1234);
    tones.render(samples);
    return samples;
}

// Rising edges of the wave in [first, last): its whole cycles.
int cycles(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last) {
    int edges = 0;
    // Only a direct step from negative to positive counts. A rise at `first` itself has no earlier
    // sample to compare with and is missed, hence the tolerance of 1 in the callers.
    for (std::size_t i = first + 1; i < last; ++i) edges += samples[i - 1] < 0 && samples[i] > 0;
    return edges;
}

TEST(ToneQueue, TonesSoundOneAfterTheOtherForTheirLengths) {
    ToneQueue tones(rate, 1000);
    tones.add(400, 250ms);  // 2000 samples, 100 cycles
    tones.add(800, 125ms);  // 1000 samples, 100 cycles
    EXPECT_EQ(tones.waiting(), 375ms);
    const auto samples = render(tones, 4000);
    EXPECT_NEAR(cycles(samples, 0, 2000), 100, 1);
    EXPECT_NEAR(cycles(samples, 2000, 3000), 100, 1);
    for (std::size_t i = 3000; i < 4000; ++i) ASSERT_EQ(samples[i], 0) << "silence after the last tone, sample " << i;
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_EQ(std::abs(samples[i]), 1000) << "a square wave, sample " << i;
    EXPECT_EQ(tones.waiting(), 0ms);
}

TEST(ToneQueue, ATonesLengthSpansRenderCalls) {
    ToneQueue tones(rate, 1000);
    tones.add(1000, 100ms);  // 800 samples
    render(tones, 300);
    // 800 - 300 leaves 500 samples, 500 / 8000 s = 62.5 ms, which needs microseconds to be exact.
    EXPECT_EQ(tones.waiting(), 62500us);
    const auto rest = render(tones, 600);
    EXPECT_NE(rest[499], 0);
    EXPECT_EQ(rest[500], 0) << "the tone ends after its 800th sample";
}

TEST(ToneQueue, BelowThirtySevenHertzIsSilenceThatStillTakesItsTime) {
    ToneQueue tones(rate, 1000);
    tones.add(36, 100ms);
    tones.add(37, 1s);
    // 800 silent samples, then one second of 37 Hz: 8000 samples holding 37 cycles.
    const auto samples = render(tones, 8800);
    for (std::size_t i = 0; i < 800; ++i) ASSERT_EQ(samples[i], 0) << "sample " << i;
    EXPECT_NEAR(cycles(samples, 800, 8800), 37, 1);
}

TEST(ToneQueue, StopDropsEveryWaitingTone) {
    ToneQueue tones(rate, 1000);
    tones.add(440, 1s);
    tones.add(880, 1s);
    // Part of the first tone has been played by now, so stop must cut a tone already begun as well
    // as the one behind it.
    render(tones, 100);
    tones.stop();
    EXPECT_EQ(tones.waiting(), 0ms);
    const auto samples = render(tones, 100);
    for (const std::int16_t sample : samples) ASSERT_EQ(sample, 0);
}

}  // namespace
}  // namespace quillwork
