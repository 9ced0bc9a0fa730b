// The PC speaker through SDL audio: square-wave tones one after the other. The device opens at
// the first tone; without one the tones are silent (said once on standard error) and the
// program keeps its timing, which the machine's clock sets, not the sound.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "shared/tone_queue.h"

namespace quillwork {

class SdlSpeaker {
public:
    explicit SdlSpeaker(std::string program_name);
    ~SdlSpeaker();
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    // A tone of `frequency_hz` (below 37: silence) for `length` of real time, after the tones
    // before it; a length of 0 silences the speaker at once.
    void play(int frequency_hz, std::chrono::nanoseconds length);
    // Lets the waiting tones sound out, for at most `longest`, then closes the device.
    void finish(std::chrono::nanoseconds longest);

private:
    bool open();
    static void fill(void* speaker, Uint8* stream, int bytes);

    std::string program_name_;
    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    std::unique_ptr<ToneQueue> tones_;  // read by SDL's audio thread under the device lock
};

}  // namespace quillwork
