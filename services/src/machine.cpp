// The machine's own upkeep: the current machine, the emulated clock against the real one,
// keyboard reads through the back-end, the tone clock and the tone log, the final dump, and
// the way back to a machine as built.
#include "machine.h"

#include <cerrno>
#include <cstring>

#include "code_page_437.h"
#include "dump.h"
#include "pacing.h"
#include "quillwork/screen.h"
#include "quillwork/shown_name.h"

namespace quillwork {

namespace {

Machine* current_machine = nullptr;

// How far the emulated clock may run ahead before a paced machine sleeps, and how far it may
// fall behind before it stops trying to catch up (no burst after a slow stretch). While the
// picture stays unchanged (a program polling the keyboard with nothing to do), the stretches
// double up to the longest, so an idle program wakes a few dozen times a second, not hundreds.
constexpr Duration pace_interval = std::chrono::milliseconds(5);
constexpr Duration longest_idle_stretch = std::chrono::milliseconds(50);
constexpr Duration largest_lag = std::chrono::milliseconds(50);

}  // namespace

Machine& machine() { return *current_machine; }

bool machine_is_current() { return current_machine != nullptr; }

MachineScope::MachineScope(Machine& machine) : previous_(current_machine) {
    current_machine = &machine;
}

MachineScope::~MachineScope() { current_machine = previous_; }

Machine::Machine(const BackendFactory& make_backend, MachineSettings settings)
    : backend_(make_backend(screen)), settings_(std::move(settings)) {
    start_clocks();
    recording_ = backend_->recording();
    update_recording();  // a recording of the whole run starts with the blank screen
    if (!settings_.tone_log_path.empty()) {
        tone_log_ = std::fopen(settings_.tone_log_path.c_str(), "w");
        if (tone_log_ == nullptr)
            std::fprintf(stderr, "%s: cannot write the tone log %s: %s\n", settings_.program_name.c_str(),
                         shown_name(settings_.tone_log_path).c_str(), std::strerror(errno));
    }
}

Machine::~Machine() {
    if (tone_log_ != nullptr) std::fclose(tone_log_);
}

void Machine::start_clocks() {
    emulated_ = Duration{0};
    stretch_ = pace_interval;
    next_pace_ = backend_->paced() ? pace_interval : Duration::max();
    signal_held_ = false;
    paced_version_ = 0;
    anchor_ = RealClock::now();
    tone_end_ = Duration{0};
}

void Machine::start_afresh(const BackendFactory& make_backend) {
    close_all_files(false);
    recording_ = nullptr;
    backend_.reset();
    // Every change of the picture or mode counts in version: at 0 the planes are blank still.
    if (screen.version != 0) {
        screen.pixels.fill(0);
        screen.characters.fill(0);
    }
    screen.mode = 0;
    screen.columns = 80;
    screen.cursor = {1, 1};
    screen.just_wrapped = false;
    screen.input_cursor.reset();
    screen.pointer_grid.reset();
    screen.pointer_cursor = {0, 0};
    screen.pointer_pen.reset();
    screen.version = 0;
    backend_ = make_backend(screen);
    recording_ = backend_->recording();
    keys.clear();
    given_file_name.reset();
    host_paths.clear();
    given_texts.clear();
    file_folder.clear();
    rescue.reset();
    random_state = initial_random_state;
    startup_mode = 0;
    startup_columns = 80;
    start_clocks();
    if (tone_log_ != nullptr) tone_log_ = std::freopen(settings_.tone_log_path.c_str(), "w", tone_log_);
}

void Machine::pace(Sleep sleep) {
    if (signal_to_end()) throw EndedBySignal{ending_signal_noted()};
    if (!backend_->paced()) {  // the scripted machine paces only a recording's frames
        update_recording();
        return;
    }
    const bool idle = screen.version == paced_version_;
    paced_version_ = screen.version;
    stretch_ = idle ? std::min(2 * stretch_, longest_idle_stretch) : pace_interval;
    next_pace_ = emulated_ + stretch_;
    backend_->pump_input();  // what came since the last pace, for the polls of the stretch ahead
    backend_->show(screen);
    update_recording();
    if (settings_.speed <= 0) {
        backend_->sleep_until(RealClock::now());  // gathers keys and window events only
        return;
    }
    const auto due = real_time_of(emulated_);
    while (RealClock::now() < due) {
        backend_->sleep_until(due);
        if (sleep == Sleep::until_key && RealClock::now() < due) {
            take_key_now();  // a key came: the program sees it now, not when the stretch ends
            return;
        }
    }
    if (RealClock::now() - due > largest_lag) resync_clock();
}

RealClock::time_point Machine::real_time_of(Duration emulated) const {
    return anchor_ + std::chrono::duration_cast<RealClock::duration>(std::chrono::duration<double, std::nano>(
                         static_cast<double>(emulated.count()) / settings_.speed));
}

// A recording reads the emulated clock in the scripted machine, so that its frames are the same
// on every run, and the real one elsewhere, so that it plays as the user saw it (the emulated
// clock stands still while a program waits for typing).
Duration Machine::recording_clock() const { return backend_->paced() ? real_clock_now() : emulated_; }

void Machine::update_recording() {
    if (recording_ == nullptr) return;
    const Duration next_frame = recording_->clock(recording_clock());
    if (!backend_->paced()) next_pace_ = next_frame;
}

void Machine::resync_clock() {
    if (!backend_->paced() || settings_.speed <= 0) return;
    anchor_ = RealClock::now() - (real_time_of(emulated_) - anchor_);
}

void Machine::take_key_now() {
    resync_clock();
    if (!backend_->paced()) return;
    stretch_ = pace_interval;  // what the program does about the key is paced in short stretches
    next_pace_ = emulated_ + stretch_;
}

std::string Machine::name_host_file(const std::string& host_path) {
    std::string name = text_shown_for_host_name(host_path);
    host_paths[name] = host_path;
    return name;
}

std::string Machine::host_path_of(std::string_view name) const {
    const auto bound = host_paths.find(std::string(name));
    if (bound != host_paths.end()) return bound->second;
    std::string path = utf8_of_text(name);
    if (file_folder.empty() || path.find('/') != std::string::npos) return path;
    return file_folder + (file_folder.back() == '/' ? "" : "/") + path;
}

std::string Machine::poll_key() {
    if (signal_to_end()) pace(Sleep::until_key);
    spend(cost::key_poll);
    backend_->collect_keys(keys, KeyWait::no);
    update_recording();  // the script may have started or stopped it
    if (keys.empty()) return {};
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}

std::string Machine::wait_key() {
    if (signal_to_end()) pace(Sleep::until_key);
    backend_->pump_input();
    backend_->show(screen);
    backend_->collect_keys(keys, KeyWait::yes);
    update_recording();
    take_key_now();  // the wait was real time the program did not spend
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}

void Machine::start_tone(int frequency_hz, int ticks) {
    if (ticks == 0) {
        tone_end_ = emulated_;  // duration 0 stops the sound at once
    } else if (tone_end_ > emulated_) {
        wait(tone_end_ - emulated_);
    }
    const auto length = std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(ticks / 18.2));
    tone_end_ = emulated_ + length;
    // The tone sounds for its length in real time; with no pacing at all it cannot be heard.
    if (settings_.speed > 0)
        backend_->sound(frequency_hz, std::chrono::duration_cast<Duration>(length / settings_.speed));
    if (tone_log_ != nullptr) {
        std::fprintf(tone_log_, "%d %d\n", frequency_hz, ticks);
        std::fflush(tone_log_);
    }
}

void Machine::write_final_dump() {
    if (!settings_.screen_dump_path.empty()) write_dump(settings_.screen_dump_path, screen);
    if (recording_ != nullptr) recording_->finish(recording_clock());
}

void Machine::close_all_files(bool commit) {
    for (auto& file : channels) {
        if (!file) continue;
        auto closing = std::move(file);
        if (commit)
            closing->commit();
        else
            closing->discard();
    }
}

void Machine::restore_startup_mode() {
    if (screen.mode != startup_mode) set_screen_mode(static_cast<float>(startup_mode));
    if (screen.columns != startup_columns) set_text_width(static_cast<float>(startup_columns));
}

}  // namespace quillwork
