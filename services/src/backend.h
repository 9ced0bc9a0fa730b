// The seam between the emulated machine and what shows it, one of the back-ends of their table
// (backend_descriptions.h). Everything a back-end and the machine share is here: the calls, the
// settings a back-end is made with, the errors that stop a start, and how the machine asks for
// one. The machine owns all state; a back-end only shows the screen, delivers
// keys, sounds tones and sleeps when the machine runs ahead of real time.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen_state.h"

namespace quillwork {

using RealClock = std::chrono::steady_clock;
enum class KeyWait { no, yes };

// The real clock as a recording reads it: steady time in nanoseconds.
inline std::chrono::nanoseconds real_clock_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(RealClock::now().time_since_epoch());
}

// A recording of the picture that a back-end keeps (QUILLWORK_RECORD, F9), told the time by the
// machine: the emulated clock in the scripted machine, the real one in paced back-ends.
class PictureRecorder {
public:
    using Duration = std::chrono::nanoseconds;
    virtual ~PictureRecorder() = default;
    // The clock reads `now` (never less than before): a frame due is taken. The time of the next
    // frame mark; Duration::max() while the recording is off.
    virtual Duration clock(Duration now) = 0;
    // The program ends: the recording stops and its file is closed.
    virtual void finish(Duration now) = 0;
};

// Thrown by an interactive back-end's keyboard read or pacing when the user closed the window
// and the program is to end at once (it has no quit key, or did not take it in time).
struct WindowClosed {};

// A run that cannot start, or cannot go on showing its screens: the message says why, and the
// program ends with `exit_status()` after it.
class StartFailure : public std::runtime_error {
public:
    StartFailure(const std::string& message, int exit_status) : std::runtime_error(message), exit_status_(exit_status) {}
    int exit_status() const { return exit_status_; }

private:
    int exit_status_;
};

// A display that cannot be used here (no desktop for a window, say): status 1.
class DisplayUnavailable : public StartFailure {
public:
    explicit DisplayUnavailable(const std::string& message) : StartFailure(message, 1) {}
};

// How the window scales the picture (QUILLWORK_SCALE): sharp, every machine pixel the same
// size with its edges blended into the next; whole, whole screen pixels only, letterboxed;
// nearest, the plain stretch to the 4:3 shape.
enum class Scaling { sharp, whole, nearest };

// What a back-end is made with: the machine's settings that concern showing the screens.
struct DisplaySettings {
    std::string display;     // QUILLWORK_DISPLAY: a back-end's name (backend_descriptions.h) or empty
    std::string key_script;  // QUILLWORK_KEYS: the scripted machine's script; empty: no keys at all
    std::string program_name = "quillwork";
    std::string quit_key;    // the key that ends the program from its main loop, or empty
    std::string stats_path;  // QUILLWORK_STATS: where the frame count goes at the end, or empty
    std::string terminal_graphics;  // QUILLWORK_TERMINAL_GRAPHICS: "sixel", "kitty", "cells" or empty (ask)
    bool graphics_in_window = false;  // decided by backend_for: the terminal's graphics screens in a window
    std::string record_path; // QUILLWORK_RECORD: the scripted machine's recording, or empty
    int record_scale = 1;    // QUILLWORK_RECORD_SCALE: 1..4, for every recording
    int record_rate = 60;    // QUILLWORK_RECORD_RATE: frames a second at most, 1..100, for every recording
    Scaling scaling = Scaling::sharp;  // QUILLWORK_SCALE
    int volume_percent = 100;          // QUILLWORK_VOLUME: 0 (mute) to 100
};

// How a program's run ended, as the back-end is told at its end.
enum class ProgramEnding {
    normal,               // the program ended (end_program), or was ended with its quit key
    closed,               // the user closed the window and the program had to end at once
    fatal_error,          // a service error, after its report and key wait
    script_ran_out,       // the scripted machine had no key left for the program
    display_lost,         // the display went away under the program: never touch it again
    display_unavailable,  // a screen the program switched to cannot be shown here
};

class Backend {
public:
    virtual ~Backend() = default;
    // Moves what the display has seen since it last looked (keys, the pointer, window events:
    // a close, a drop) into the back-end's inbox, without waiting, for the keyboard reads to
    // come. A closed window whose quit key had its time ends the program here (WindowClosed).
    virtual void pump_input() = 0;
    // The picture may have changed: present it if a frame is due and it differs from the last.
    virtual void show(const Screen& screen) = 0;
    // Called by every keyboard read: moves keys pressed since into `buffer` (oldest first).
    // With KeyWait::yes it returns only once `buffer` holds a key.
    virtual void collect_keys(std::deque<std::string>& buffer, KeyWait wait) = 0;
    // Keys pressed but not yet collected are thrown away (the error report's wait).
    virtual void discard_typed_keys() = 0;
    // Sleeps until `deadline`, waking at once when a key arrives.
    virtual void sleep_until(RealClock::time_point deadline) = 0;
    // Starts a square-wave tone (0 Hz: silence); the machine paces calls so tones never overlap.
    virtual void sound(int frequency_hz, std::chrono::nanoseconds length) = 0;
    // The display mode or text width changed (a window may open or close).
    virtual void mode_changed(const Screen& screen) = 0;
    // Interactive back-ends pace the emulated clock against the real one; the scripted one does not.
    virtual bool paced() const = 0;
    // The run is over, in the way `how` says; `last_screen` is the screen as the program last
    // drew it, before the start-up mode came back (the screen the back-end holds shows that mode
    // again). The back-end gives back what it took: a window may keep a text screen in view until
    // a key, the terminal is restored, the page keeps `last_screen`. Called once, last.
    virtual void end(ProgramEnding how, const Screen& last_screen) = 0;
    // The recording this back-end keeps, or none.
    virtual PictureRecorder* recording() { return nullptr; }
    // The host path of the oldest file dropped on the display and not yet taken, or none.
    virtual std::optional<std::string> take_dropped_file() { return std::nullopt; }
    // The file the program shows or last saved, by its host path, for the display to name it
    // (a window's title).
    virtual void name_document(const std::string& /*host_path*/) {}
    // The program's unsaved work, `what` ("the picture"), was kept in a rescue file at
    // `host_path` (absolute) as its window closed or its display was lost: standard error says
    // so; a back-end may tell the user where else they look (the desktop's notifications).
    virtual void work_kept(const std::string& /*what*/, const std::string& /*host_path*/) {}
};

// Builds the back-end for a machine; it may keep a reference to the machine's screen. Throws
// StartFailure when the back-end cannot start.
using BackendFactory = std::function<std::unique_ptr<Backend>(const Screen&)>;

// The factory of the back-end that `settings` choose, decided once, here (the factories of
// services/backends/, keyed by the back-ends' names): on a terminal with QUILLWORK_DISPLAY
// unset, the terminal with its graphics screens in a window where a display can really be
// reached, else on the terminal too; unset elsewhere, the window. Throws DisplayUnavailable for
// an unknown name and when nothing here can show the graphics screens.
BackendFactory backend_for(const DisplaySettings& settings);

// The window's own keys as --help lists them, from the display keys' table: the keys of one
// action ("F11, Alt+Enter") and what they do in a window. None in the browser's build, which
// reads no command line.
struct WindowKeyHelp {
    std::string keys;
    std::string_view does;
};
std::vector<WindowKeyHelp> window_key_help();

// Ends the program at once when its display is lost, from wherever the loss is noticed (inside
// the display's library, which must not be returned to): the program's rescue of its unsaved
// work, the final dump, the terminal given back, `why` and what was rescued on standard error,
// exit status 1.
[[noreturn]] void end_for_lost_display(const std::string& why);

// Called once as a closed window ends the program (as its quit key is pressed for it, or as
// it is ended at once), from inside a keyboard read or a pace while the program still holds
// its work: unsaved work the program named (keep_unsaved_work) goes to a rescue file, and
// standard error says where.
void keep_work_of_closed_window();

}  // namespace quillwork
