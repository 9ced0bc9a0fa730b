// The PC speaker through SDL audio: square-wave tones one after the other, at the loudness
// QUILLWORK_VOLUME sets. The device opens at the first tone; without one the tones are silent
// (said once on standard error, in the program's words, with the sound library's own chatter
// kept off the terminal) and the program keeps its timing, which the machine's clock sets.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "backend.h"
#include "shared/tone_queue.h"

namespace quillwork {

class SdlSpeaker {
public:
    explicit SdlSpeaker(const DisplaySettings& settings);
    ~SdlSpeaker();
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    // A tone of `frequency_hz` (below 37: silence) for `length` of real time, after the tones
    // before it; a length of 0 silences the speaker at once.
    void play(int frequency_hz, std::chrono::nanoseconds length);
    // While paused the waiting tones hold where they are, and go on when it ends.
    void pause(bool paused);
    // Lets the waiting tones sound out, for at most `longest`, then closes the device.
    void finish(std::chrono::nanoseconds longest);

private:
    bool open();
    static void fill(void* speaker, Uint8* stream, int bytes);

    std::string program_name_;
    std::int16_t amplitude_;
    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    std::unique_ptr<ToneQueue> tones_;  // read by SDL's audio thread under the device lock
};

}  // namespace quillwork
