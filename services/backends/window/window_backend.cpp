// The window back-end. Events are gathered whenever the machine pumps input (every stretch of
// its clock, just before it shows its picture) and while it sleeps or waits; a sleep ends early
// when a key arrives, so a program in a pause or a poll sees the key at once. Pause holds the
// program inside the gathering of events, so nothing of the program runs until a key resumes it.
#include "window_backend.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "shared/frame_pacer.h"
#include "shared/key_inbox.h"
#include "shared/key_waits.h"
#include "shared/pointer_walk.h"
#include "shared/recording.h"
#include "desktop_notification.h"
#include "ending_signals.h"
#include "rescue_notices.h"
#include "sdl_display.h"
#include "sdl_speaker.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

class WindowBackend : public Backend, private WaitSteps {
public:
    WindowBackend(const Screen& screen, const DisplaySettings& settings)
        : screen_(screen),
          program_name_(settings.program_name),
          inbox_(settings.program_name, settings.quit_key),
          frames_(settings.stats_path),
          signal_stats_(frames_.stats_path(), frames_.started()),
          ending_signals_(signal_stats_),
          display_(std::in_place, settings, inbox_, frames_),
          speaker_(settings),
          recording_(screen, {settings.program_name, "", settings.record_scale, false, settings.record_rate, &inbox_.notice()}) {
        inbox_.use_recording(recording_);
        display_->on_pause([this](bool paused) { speaker_.pause(paused); });
        inbox_.use_pointer(walk_);
        display_->on_pointer([this](PointerChange change, int x, int y) { follow_pointer(change, x, y); });
        name_earlier_rescues();
    }

    void pump_input() override {
        if (!display_) return;
        display_->gather_events();
        inbox_.end_if_close_overdue();
    }

    void show(const Screen& screen) override {
        if (display_) present(screen);
    }

    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override { waits_.collect_keys(buffer, wait); }

    void discard_typed_keys() override {
        if (display_) display_->gather_events();
        inbox_.discard_keys();
    }

    void sleep_until(RealClock::time_point deadline) override { waits_.sleep_until(deadline); }

    void sound(int frequency_hz, std::chrono::nanoseconds length) override { speaker_.play(frequency_hz, length); }
    void mode_changed(const Screen&) override {}  // the next frame shows the new mode
    bool paced() const override { return true; }
    Recording* recording() override { return &recording_; }

    // Drops arrive with the other events, gathered at every pace and keyboard read.
    std::optional<std::string> take_dropped_file() override {
        if (!display_) return std::nullopt;
        return display_->take_dropped_file();
    }

    void name_document(const std::string& host_path) override {
        if (display_) display_->set_document(host_path);
    }

    // Standard error says it already; a program started from a menu has none in sight, so the
    // desktop is told too, now and at the next start.
    void work_kept(const std::string& what, const std::string& host_path) override {
        remember_rescue(program_name_, {what, host_path});
        notify_desktop({program_name_, program_name_ + ": unsaved work kept", sentence_case(what) + " is kept in " + host_path});
    }

    // At a normal end a text screen left with something on it (the credits banner) stays until a
    // key or a close. A lost display is never touched again.
    void end(ProgramEnding how, const Screen&) override {
        if (how == ProgramEnding::display_lost) return;
        if (how == ProgramEnding::normal) hold_text_screen();
        finish(how == ProgramEnding::signalled);
    }

private:
    // The waits' steps, taken on the window. After finish() the window is gone and nothing more
    // can be typed.
    bool input_gone() const override { return !display_; }
    void gather_input() override { display_->gather_events(); }
    void present_if_due() override { present(screen_); }
    RealClock::time_point next_wake() const override { return display_->next_present(screen_); }
    void wait_for_input(RealClock::time_point until) override { display_->wait_for_event(until); }

    // The frame, if one is due; a second ending signal, which ends the program at once, counts it.
    void present(const Screen& screen) {
        display_->present_if_due(screen);
        signal_stats_.update(frames_.frames());
    }

    // A key pressed while the program was still writing counts too.
    void hold_text_screen() {
        if (!display_ || inbox_.window_was_closed() || screen_.mode != 0) return;
        const bool blank = std::all_of(screen_.characters.begin(), screen_.characters.end(),
                                       [](std::uint8_t code) { return code == 0 || code == ' '; });
        if (blank) return;
        display_->set_title_note("press any key to close");
        std::deque<std::string> keys;
        try {
            collect_keys(keys, KeyWait::yes);
        } catch (const WindowClosed&) {
        } catch (const EndedBySignal&) {  // the program ends by it once the window is gone
        }
    }

    // A closed window or a signal ends the sound with it; at a normal end a tone still sounding plays out.
    void finish(bool signalled = false) {
        if (!display_) return;
        speaker_.finish(inbox_.window_was_closed() || signalled ? 0s : 1s);
        frames_.write_stats();
        display_.reset();
    }

    static std::string sentence_case(std::string text) {
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
        return text;
    }

    // The rescues of the program's earlier windows, which the user may not have seen told.
    void name_earlier_rescues() {
        for (const KeptWork& kept : take_remembered_rescues(program_name_)) {
            std::cerr << program_name_ << ": " << kept.what << " left unsaved last time is kept in " << kept.host_path << std::endl;
            notify_desktop({program_name_, program_name_ + ": unsaved work kept",
                            sentence_case(kept.what) + " left unsaved last time is kept in " + kept.host_path});
        }
    }

    // A click or a drag on the program's grid walks its cursor with arrow keys.
    void follow_pointer(PointerChange change, int x, int y) {
        walk_.follow(change, x, y);
        inbox_.pointer_moved();
    }

    const Screen& screen_;
    std::string program_name_;
    KeyInbox inbox_;
    PointerWalk walk_{screen_};
    FramePacer frames_;
    SignalStats signal_stats_;      // what a second ending signal writes
    EndingSignals ending_signals_;  // from before the window opens, so a wait on it wakes for a signal
    std::optional<SdlDisplay> display_;
    SdlSpeaker speaker_;
    Recording recording_;  // F9's
    KeyWaits waits_{inbox_, screen_, *this};
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(const Screen& screen, const DisplaySettings& settings) {
    return std::make_unique<WindowBackend>(screen, settings);
}

}  // namespace quillwork
