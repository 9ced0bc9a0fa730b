// The tones waiting to be heard, rendered as a square wave one after the other: the sound of
// the PC speaker as samples for an audio device.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>

namespace quillwork {

class ToneQueue {
public:
    // Frequencies below this many Hz are silence.
    static constexpr int lowest_frequency = 37;

    // `sample_rate` in samples a second; `amplitude` 0..32767.
    ToneQueue(int sample_rate, std::int16_t amplitude);

    // A tone of `frequency_hz` for `length`, heard after every tone before it.
    void add(int frequency_hz, std::chrono::nanoseconds length);
    // Silence at once: every waiting tone is dropped.
    void stop();
    // The next samples of the sound (silence when no tone waits).
    void render(std::span<std::int16_t> samples);
    // How long the waiting tones still sound.
    std::chrono::nanoseconds waiting() const;

private:
    struct Tone {
        int frequency_hz;
        std::int64_t samples_left;
    };
    int sample_rate_;
    std::int16_t amplitude_;
    std::deque<Tone> tones_;
    double phase_ = 0;  // of the square wave, in cycles: 0..1
};

}  // namespace quillwork
