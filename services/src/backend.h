// The narrow seam between the emulated machine and what shows it: the scripted machine,
// an SDL2 window, the terminal or a browser page. The machine owns all state; a back-end
// only shows the screen, delivers keys, sounds tones and sleeps when the machine runs ahead
// of real time.
#pragma once

#include <chrono>
#include <deque>
#include <string>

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

class Backend {
public:
    virtual ~Backend() = default;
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
    // The program ended normally and leaves this screen behind, as a monitor keeps showing what
    // a program wrote before it ended: a window keeps it in view until a key or a close.
    virtual void hold_final_screen(const Screen&) {}
    // The program is ending, in any way: `screen` is as it last drew it, before the start-up
    // mode comes back (what the final dump shows). The browser page keeps it in view.
    virtual void program_ending(const Screen&) {}
    // The program is ending: give back the terminal, close the window.
    virtual void finish() {}
    // The recording this back-end keeps, or none.
    virtual PictureRecorder* recording() { return nullptr; }
    // The display went away under the program (its connection is lost): give back what does
    // not need it, the terminal, and never touch the display again.
    virtual void abandon_display() {}
};

// Ends the program at once when its display is lost, from wherever the loss is noticed (inside
// the display's library, which must not be returned to): the program's rescue of its unsaved
// work, the final dump, the terminal given back, `why` and what was rescued on standard error,
// exit status 1.
[[noreturn]] void end_for_lost_display(const std::string& why);

}  // namespace quillwork
