// The browser back-end. The program's loop runs as it does on the desktop and gives the browser
// its turn (page::yield, through ASYNCIFY) only where the machine sleeps: when its clock is
// ahead of real time, and never more than once a frame, since a turn costs a few milliseconds.
// So a busy program runs a frame's worth of its clock at a time and an idle one sleeps in long
// stretches; a machine that falls behind still yields once every two frames. The canvas is
// drawn just before each turn, when the picture changed: the browser shows it only then.
#include "web_backend.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "dump.h"
#include "headless/key_script.h"
#include "headless/script_typist.h"
#include "shared/frame.h"
#include "shared/frame_pacer.h"
#include "shared/pointer_walk.h"
#include "shared/recording.h"
#include "web_keys.h"
#include "web_page.h"
#include "web_picture.h"
#include "web_typist.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr RealClock::duration frame_period = std::chrono::duration_cast<RealClock::duration>(1s) / 60;
constexpr RealClock::duration longest_turn = 1s;  // a wait for typing looks up again this often

// A replay's recording, which ends on the program's last picture: at the end, the clock is
// taken to the next frame mark first, so that a change since the last mark is the last frame
// rather than lost (the real clock may not have reached a mark since).
class ReplayRecording : public PictureRecorder {
public:
    ReplayRecording(const Screen& screen, RecordingSettings settings) : recording_(screen, std::move(settings)) {}
    Duration clock(Duration now) override { return next_mark_ = recording_.clock(now); }
    void finish(Duration now) override {
        if (next_mark_ != Duration::max() && next_mark_ > now) now = next_mark_;
        recording_.clock(now);
        recording_.finish(now);
    }

private:
    Recording recording_;
    Duration next_mark_ = Duration::max();
};

class WebBackend : public Backend {
public:
    WebBackend(const Screen& screen, const DisplaySettings& settings) : screen_(screen), frames_(settings.stats_path) {
        // The browser's runtime starts with a umask of 0777, under which every file saved would
        // be unreadable, even to the program that saved it: take the desktop's usual one.
        ::umask(022);
        typist_.use_pointer(walk_);
        if (auto replay = page::replay()) start_replay(*replay, settings);
    }

    void pump_input() override { gather_typed_keys(); }

    void show(const Screen&) override {
        const auto now = RealClock::now();
        if (now - last_turn_ > 2 * frame_period) give_turn(now);
    }

    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override {
        gather_typed_keys();
        if (replay_) {
            replay_->collect_keys(buffer, wait);
            tell_replay_progress();
            return;
        }
        while (!typist_.deliver(buffer, wait)) give_turn(composer_.next_change(screen_, RealClock::now()));
        publish_key_script();
    }

    void discard_typed_keys() override {
        gather_typed_keys();
        if (replay_) {
            replay_->discard_typed_keys();
            tell_replay_progress();
            return;
        }
        typist_.discard_typed();
        publish_key_script();
    }

    // Sleeps until `deadline`, or to the end of the frame when that is later, so that the
    // machine yields once a frame at most; a key typed meanwhile ends the sleep at once.
    void sleep_until(RealClock::time_point deadline) override {
        const auto now = RealClock::now();
        const auto earliest = last_turn_ + frame_period;
        if (deadline <= now) {  // nothing to sleep (QUILLWORK_SPEED=0): only the browser's turn
            if (now >= earliest) give_turn(now);
            return;
        }
        const auto wake = std::max(deadline, earliest);
        const auto arrivals = arrivals_;
        while (arrivals_ == arrivals && RealClock::now() < wake) give_turn(wake);
    }

    void sound(int frequency_hz, std::chrono::nanoseconds length) override {
        page::tone(frequency_hz, std::chrono::duration<double>(length).count());
    }

    void mode_changed(const Screen&) override {}  // the next turn shows the new mode
    PictureRecorder* recording() override { return recording_ ? &*recording_ : nullptr; }
    void name_document(const std::string& host_path) override { page::name_document(host_path); }
    bool paced() const override { return true; }

    // The canvas keeps the program's last screen: what came after (the start-up mode put back)
    // is not shown.
    void end(ProgramEnding how, const Screen& last_screen) override {
        composer_.damaged();
        draw(last_screen);
        ended_ = true;
        if (how == ProgramEnding::display_lost) return;
        frames_.write_stats();
        if (pointer_pen_ != -1) page::pointer_pen(pointer_pen_ = -1);  // no drawing to draw on now
        page::program_ended();
    }

private:
    // A shared run, typed by the scripted machine's typist at the machine's pace; the page's own
    // keys and pointer reach no program meanwhile. It is recorded as a GIF from its first
    // screen, as QUILLWORK_RECORD records. Where the page keeps the screen at each key, a dump
    // is taken before each key step as a {shot} there would be.
    void start_replay(const page::Replay& replay, const DisplaySettings& settings) {
        std::vector<ScriptStep> steps;
        bool in_burst = false;  // the step before was a burst's, with more of it to come
        for (ScriptStep& step : parse_key_script(replay.key_script)) {
            const bool starts_keys = step.kind == ScriptStep::Kind::keys && !in_burst;
            in_burst = step.kind == ScriptStep::Kind::keys && step.burst_goes_on;
            if (step.kind != ScriptStep::Kind::keys && step.kind != ScriptStep::Kind::wait) continue;  // no dumps, no recordings
            if (starts_keys) {
                if (replay.screens_at_keys)
                    steps.push_back({ScriptStep::Kind::shot, {}, 0, "/replay-shots/" + std::to_string(replay_steps_) + ".png"});
                ++replay_steps_;
            }
            steps.push_back(std::move(step));
        }
        replay_.emplace(std::move(steps), [this](const ScriptStep& step) { write_dump(step.path, screen_); });
        recording_.emplace(screen_, RecordingSettings{settings.program_name, replay.recording_path, settings.record_scale,
                                                      true, settings.record_rate});
        tell_replay_progress();
    }

    void tell_replay_progress() {
        if (replay_->steps_pressed() == replay_told_) return;
        replay_told_ = replay_->steps_pressed();
        page::replay_progress(replay_told_, replay_steps_);
    }

    void gather_typed_keys() {
        if (replay_) return;
        while (const auto typed = page::take_typed_key()) {
            std::string key = pc_key_for_keydown({typed->key, typed->shift, typed->control, typed->alt, typed->meta});
            if (key.empty()) continue;
            typist_.type(std::move(key));
            ++arrivals_;
        }
        gather_pointer();
    }

    // A tap, a click or a drag on the program's grid walks its cursor with arrow keys.
    void gather_pointer() {
        if (screen_.pointer_grid.has_value() != pointer_wanted_) {
            pointer_wanted_ = screen_.pointer_grid.has_value();
            page::want_pointer(pointer_wanted_);
        }
        const int pen = screen_.pointer_pen ? (*screen_.pointer_pen ? 1 : 0) : -1;
        if (pen != pointer_pen_) page::pointer_pen(pointer_pen_ = pen);
        while (const auto change = page::take_pointer_change()) {
            switch (change->kind) {
                case page::PointerChange::press: walk_.press(change->x, change->y); break;
                case page::PointerChange::drag: walk_.drag(change->x, change->y); break;
                case page::PointerChange::release: walk_.release(); break;
            }
            ++arrivals_;
        }
    }

    // The browser's turn until `until` (or a typed key), the canvas drawn first if the picture
    // changed; then the keys typed meanwhile.
    void give_turn(RealClock::time_point until) {
        auto now = RealClock::now();
        if (!ended_ && composer_.needs_compose(screen_, now)) draw(screen_);
        tell_line_reading();
        now = RealClock::now();
        const auto length = until <= now                  ? RealClock::duration::zero()
                            : until >= now + longest_turn ? longest_turn
                                                          : until - now;
        page::yield(std::chrono::duration<double, std::milli>(length).count());
        last_turn_ = RealClock::now();
        gather_typed_keys();
    }

    void draw(const Screen& screen) {
        const auto now = RealClock::now();
        frame_rgba(composer_.compose(screen, now), canvas_.data());
        page::present(canvas_, screen.pixel_width(), plane_height);
        frames_.presented(now);
    }

    // Line input shows its cursor exactly while it reads a line: the page learns of a change
    // before the browser's turn, the only time it can act on it.
    void tell_line_reading() {
        const bool reading = !ended_ && screen_.input_cursor.has_value();
        if (reading == reading_line_) return;
        reading_line_ = reading;
        page::line_reading(reading);
    }

    void publish_key_script() {
        const std::string& script = typist_.key_script();
        if (script.size() == published_) return;
        page::add_to_key_script(script.substr(published_));
        published_ = script.size();
    }

    const Screen& screen_;
    FramePacer frames_;  // counts the frames, for QUILLWORK_STATS
    FrameComposer composer_{CursorBlink::blinking};  // what the canvas shows
    std::vector<std::uint8_t> canvas_ = std::vector<std::uint8_t>(plane_width * plane_height * 4);  // its RGBA
    PointerWalk walk_{screen_};
    bool pointer_wanted_ = false;
    int pointer_pen_ = -1;  // as the page was last told (page::pointer_pen)
    WebTypist typist_;
    std::optional<ScriptTypist> replay_;  // a shared run, typed in place of the page's keys
    std::int64_t replay_steps_ = 0;       // its key steps
    std::int64_t replay_told_ = -1;       // of them pressed, as the page was last told
    std::optional<ReplayRecording> recording_;  // of a replay, as the scripted machine's QUILLWORK_RECORD
    std::uint64_t arrivals_ = 0;  // keys typed so far, so a sleep can tell that one came
    std::size_t published_ = 0;   // of the key script, handed to the page
    RealClock::time_point last_turn_ = RealClock::now();
    bool ended_ = false;
    bool reading_line_ = false;  // as the page was last told
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(const Screen& screen, const DisplaySettings& settings) {
    return std::make_unique<WebBackend>(screen, settings);
}

}  // namespace quillwork
