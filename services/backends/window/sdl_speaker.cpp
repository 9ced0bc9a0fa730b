// Tones through an SDL audio device, opened when the first tone is played. The audio thread
// renders the tone queue; the program's thread adds to it under the device lock. SDL reaches
// ALSA through libasound, which reports every failed step of finding a card on standard error
// (eight lines on a machine without one); its reports are turned off before SDL loads it.
#include "sdl_speaker.h"

#include <dlfcn.h>

#include <iostream>
#include <span>
#include <thread>

namespace quillwork {

namespace {

constexpr int sample_rate = 44100;
constexpr std::int16_t full_loudness = 6000;  // of 32767: a speaker, not a siren

void ignore_alsa_report(const char*, int, const char*, int, const char*, ...) {}

// libasound stays loaded once opened here, so the handler holds when SDL opens it by name.
void quiet_alsa_reports() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;  // no ALSA: nothing to quieten
    using ReportHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ReportHandler);
    if (auto set_handler = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set_handler(ignore_alsa_report);
}

}  // namespace

SdlSpeaker::SdlSpeaker(const DisplaySettings& settings)
    : program_name_(settings.program_name),
      amplitude_(static_cast<std::int16_t>(full_loudness * settings.volume_percent / 100)) {}

SdlSpeaker::~SdlSpeaker() { finish(std::chrono::nanoseconds(0)); }

bool SdlSpeaker::open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (amplitude_ == 0) return false;  // muted: no device at all
    quiet_alsa_reports();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << program_name_ << ": the tones are silent: no sound (" << SDL_GetError() << ")" << std::endl;
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // about 12 ms a buffer: a tone starts when the program plays it
    wanted.callback = &SdlSpeaker::fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        std::cerr << program_name_ << ": the tones are silent: no sound device (" << SDL_GetError() << ")" << std::endl;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    tones_ = std::make_unique<ToneQueue>(got.freq, amplitude_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSpeaker::fill(void* speaker, Uint8* stream, int bytes) {
    auto& self = *static_cast<SdlSpeaker*>(speaker);
    self.tones_->render(std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2));
}

void SdlSpeaker::play(int frequency_hz, std::chrono::nanoseconds length) {
    if (length.count() == 0 && !tried_) return;  // silencing a speaker that never sounded
    if (!open()) return;
    SDL_LockAudioDevice(device_);
    if (length.count() == 0)
        tones_->stop();
    else
        tones_->add(frequency_hz, length);
    SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::pause(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlSpeaker::finish(std::chrono::nanoseconds longest) {
    if (device_ == 0) return;
    const auto give_up = std::chrono::steady_clock::now() + longest;
    while (std::chrono::steady_clock::now() < give_up) {
        SDL_LockAudioDevice(device_);
        const auto left = tones_->waiting();
        SDL_UnlockAudioDevice(device_);
        if (left.count() == 0) break;
        std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(left, give_up - std::chrono::steady_clock::now()));
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace quillwork
