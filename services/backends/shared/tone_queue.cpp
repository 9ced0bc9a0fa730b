// Square waves one tone after the other. Each tone lasts its length to the nearest sample,
// so a run of tones keeps its total time; the wave's phase runs on across tones.
#include "tone_queue.h"

#include <algorithm>
#include <cmath>

namespace quillwork {

// Nothing sounds until add() is called. render() and waiting() both divide by the sample rate, so
// it must not be zero.
ToneQueue::ToneQueue(int sample_rate, std::int16_t amplitude) : sample_rate_(sample_rate), amplitude_(amplitude) {}

void ToneQueue::add(int frequency_hz, std::chrono::nanoseconds length) {
    // At 48000 samples a second, 10 ms becomes 480 samples. A length under half a sample rounds to
    // 0 and is not queued, nor is a negative one.
    const auto samples = std::llround(std::chrono::duration<double>(length).count() * sample_rate_);
    if (samples > 0) tones_.push_back({frequency_hz, samples});
}

void ToneQueue::stop() { tones_.clear(); }

void ToneQueue::render(std::span<std::int16_t> samples) {
    std::size_t at = 0;
    while (at < samples.size() && !tones_.empty()) {
        Tone& tone = tones_.front();
        // Bounded by both the tone and the room left, so a tone longer than the buffer stays at
        // the front and the next render() takes up its remainder.
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(tone.samples_left, static_cast<std::int64_t>(samples.size() - at)));
        if (tone.frequency_hz < lowest_frequency) {
            std::fill_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, std::int16_t{0});
        } else {
            // Cycles per sample: 1000 Hz at 48000 is 1/48, about 24 samples high and 24 low.
            const double step = static_cast<double>(tone.frequency_hz) / sample_rate_;
            for (std::size_t i = 0; i < count; ++i) {
                samples[at + i] = phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
                phase_ += step;
                // A frequency above the sample rate steps more than a whole cycle, so floor
                // removes them all, where subtracting 1 might not.
                if (phase_ >= 1) phase_ -= std::floor(phase_);
            }
        }
        at += count;
        tone.samples_left -= static_cast<std::int64_t>(count);
        if (tone.samples_left == 0) tones_.pop_front();
    }
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end(), std::int16_t{0});
}

std::chrono::nanoseconds ToneQueue::waiting() const {
    std::int64_t samples = 0;
    for (const Tone& tone : tones_) samples += tone.samples_left;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(static_cast<double>(samples) / sample_rate_));
}

}  // namespace quillwork
