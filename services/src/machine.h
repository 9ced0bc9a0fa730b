// The emulated machine: every piece of state the services keep (screen, key buffer, open
// files, random state, the emulated clock and the tone clock), and the current one that the
// free service functions act on. Tests build a fresh machine per case; the fuzz targets set
// one machine back to its start for each input (start_afresh).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend.h"
#include "fill_scratch.h"
#include "screen_state.h"
#include "text_file.h"

namespace quillwork {

using Duration = std::chrono::nanoseconds;

struct MachineSettings {
    std::string program_name = "quillwork";
    std::string screen_dump_path;  // QUILLWORK_SCREEN; empty: no final dump
    std::string tone_log_path;     // QUILLWORK_TONES; empty: no tone log
    double speed = 1.0;            // QUILLWORK_SPEED; 0: as fast as the host allows
    FileFault file_fault;          // QUILLWORK_FILE_FAULT, for tests of failing saves
};

// Thrown by fail(): unwinds to the error report (or to catch_service_error).
struct FatalError {
    int number;
};
// Thrown by end_program() and by the end of the program run: unwinds to run_program.
struct ProgramEnd {
    int status;
};
// Thrown by the scripted machine when the program wants a key and the script has none.
struct ScriptExhausted {};

inline constexpr int channel_count = 15;

class Machine {
public:
    Machine(const BackendFactory& make_backend, MachineSettings settings);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Screen screen;
    std::deque<std::string> keys;  // the keyboard buffer, oldest first
    int files_open_for_reading = 0;  // kept by the files themselves (declared before them)
    std::array<std::unique_ptr<TextFile>, channel_count + 1> channels;  // index 1..15
    static constexpr std::uint32_t initial_random_state = 0x050000;
    std::uint32_t random_state = initial_random_state;
    int startup_mode = 0;
    int startup_columns = 80;
    // The name of a file named from outside (the program's argument, a file dropped on the
    // window), taken as the answer to the next text line input, as if typed there.
    std::optional<std::string> given_file_name;
    // Files named from outside the machine (the command line, a file dropped on the window) are
    // opened by their host paths as given, whatever their characters: the name the machine shows
    // for each (its code page 437 rendering) and the path that name opens.
    std::map<std::string, std::string> host_paths;
    // The folder where a typed file name without a '/' of its own is (the folder of the picture
    // given on the command line, the user's pictures folder), a host path; empty: the working
    // folder. A name with a '/' in it, and a name bound to a host path, keep their meaning.
    std::string file_folder;
    // Binds a host path to the name shown for it inside the machine, and returns that name.
    std::string name_host_file(const std::string& host_path);
    // The host path a file name given to the file services opens.
    std::string host_path_of(std::string_view name) const;
    // Texts given from outside without a file (a picture link named on the command line): the
    // name the file services read each by, and the text, which no file holds.
    std::map<std::string, std::string> given_texts;
    FillScratch fill_scratch;  // fill_area's storage, kept from one fill to the next

    Backend& backend() { return *backend_; }
    const MachineSettings& settings() const { return settings_; }

    // Advances the emulated clock by the cost of a service call; paced back-ends sleep when
    // it runs ahead of real time. A key that arrives while they sleep wakes them at once.
    // While a file is open for reading, the file sets the pace: only its items (spend_on_file)
    // move the clock, and what the program draws from them costs nothing of its own.
    void spend(Duration cost) {
        if (files_open_for_reading == 0) advance(cost);
    }
    // The cost of an item read from or written to a file, charged always.
    void spend_on_file(Duration cost) { advance(cost); }
    // Advances the emulated clock by a wait the program asked for (a counted pause, the rest of
    // a tone): paced back-ends sleep it out in full, a key arriving meanwhile waits its turn.
    void wait(Duration length) {
        emulated_ += length;
        if (emulated_ >= next_pace_) pace(Sleep::in_full);
    }
    Duration emulated_time() const { return emulated_; }
    // The display is gone: the clock runs on unpaced, so no service calls the back-end again.
    void lose_display() { next_pace_ = Duration::max(); }
    // The clock runs unpaced while a hold lives, so that services used from inside a call of the
    // back-end (the rescue as a closed window ends the program) never call it back.
    class PaceHold {
    public:
        explicit PaceHold(Machine& m) : m_(m), kept_(std::exchange(m.next_pace_, Duration::max())) {}
        ~PaceHold() { m_.next_pace_ = kept_; }
        PaceHold(const PaceHold&) = delete;
        PaceHold& operator=(const PaceHold&) = delete;

    private:
        Machine& m_;
        Duration kept_;
    };

    // What the program keeps if the display is lost or its window closed (keep_unsaved_work).
    struct Rescue {
        std::string what;       // "the picture"
        std::string extension;  // of the rescue file's name
        std::function<void(const std::string& file_name)> keep;
        std::function<bool()> unsaved;
    };
    std::optional<Rescue> rescue;

    // Keyboard reads: a poll returns "" when nothing is waiting; a wait blocks for a key.
    std::string poll_key();
    std::string wait_key();

    // Tones never overlap: a call first waits for the tone before it to end.
    void start_tone(int frequency_hz, int ticks);

    // The screen as the program last drew it, to QUILLWORK_SCREEN (if set); a recording ends
    // with it too.
    void write_final_dump();
    // Closes every open file: committed on a normal end, discarded on a fatal one.
    void close_all_files(bool commit);
    // Back to the display mode of program start, if it was changed.
    void restore_startup_mode();

    // Back to the state of a machine just built with these settings, on a new back-end: open
    // files discarded, the screen blanked (only when something was drawn), the keyboard
    // buffer, random state and clocks at their start. Every piece of state added to the
    // machine is set back here too.
    void start_afresh(const BackendFactory& make_backend);

private:
    enum class Sleep { until_key, in_full };
    void advance(Duration cost) {
        emulated_ += cost;
        if (emulated_ >= next_pace_) pace(Sleep::until_key);
    }
    void start_clocks();
    void pace(Sleep sleep);
    void resync_clock();
    void take_key_now();
    RealClock::time_point real_time_of(Duration emulated) const;
    Duration recording_clock() const;
    void update_recording();

    std::unique_ptr<Backend> backend_;
    MachineSettings settings_;
    Duration emulated_{0};
    Duration next_pace_{0};
    Duration stretch_{0};             // of emulated time between two paces
    std::uint64_t paced_version_ = 0;  // the picture's version at the last pace
    RealClock::time_point anchor_;  // real time at which the emulated clock read zero
    Duration tone_end_{0};
    std::FILE* tone_log_ = nullptr;
    PictureRecorder* recording_ = nullptr;  // the back-end's; the scripted machine's next pace is its next frame
};

// The machine the service functions act on. Set by MachineScope.
Machine& machine();
// Whether a machine is current (a back-end's parts may run under a test without one).
bool machine_is_current();

class MachineScope {
public:
    explicit MachineScope(Machine& machine);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* previous_;
};

}  // namespace quillwork
