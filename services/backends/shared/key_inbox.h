// Keys the user pressed in a window or on a terminal, waiting for the program's next keyboard
// read; F12 screenshots, which wait until the program has taken every key pressed before them;
// F9 recordings, started and stopped at once; and what a closed window means for the program.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "backend.h"
#include "notice.h"
#include "typist.h"

namespace quillwork {

class PointerWalk;
class Recording;

// At most this many keys wait typed ahead of the program (here and in the machine's buffer,
// each): more than a long paste into a prompt, and few enough that the quit key typed after
// them is read at once. More is a flood (a paste into a program that is not reading, a
// stuck key): what waits is thrown away, and every key after it until the typing pauses for
// flood_pause, but the program's quit key, which always gets through.
inline constexpr std::size_t most_typed_ahead = 256;
inline constexpr auto flood_pause = std::chrono::milliseconds(250);

class KeyInbox {
public:
    // `quit_key`: the key text that ends the program from its main loop ("Q"), or empty.
    KeyInbox(std::string program_name, std::string quit_key);

    // One key press as a PC key text (one byte, or NUL and a scan code); in a flood, dropped.
    void press(std::string key);
    // F12: a PNG of the picture to a new PROGRAM-NNN.png in the current directory, once the
    // keys before it are taken; the outcome is told through notice().
    void request_screenshot();
    // F9: the recording given by use_recording() starts, or stops, at once.
    void use_recording(Recording& recording) { recording_ = &recording; }
    void toggle_recording();
    // The user closed the window (later calls change nothing).
    void window_closed();
    bool window_was_closed() const { return closed_; }
    // Counts key presses and closes, so a sleep can tell that one arrived while it slept.
    std::uint64_t arrivals() const { return arrivals_; }
    // Keys pressed but not yet taken are thrown away (screenshots still wait their turn), and
    // the pointer's walk with them.
    void discard_keys();
    // The pointer's walk, whose arrows come before the keys pressed after it (use_pointer), and
    // a press or a drag of it, which wakes a sleep as a key does.
    void use_pointer(PointerWalk& walk) { walk_ = &walk; }
    void pointer_moved() { ++arrivals_; }

    // Moves waiting keys into the machine's buffer, oldest first, up to the first screenshot,
    // which is taken when the buffer is empty. While the pointer walks, and until the keys
    // pressed meanwhile are taken, they come one by one as the scripted machine's typist
    // presses them (Typist): each just after a poll that found the buffer empty, so that the
    // next read finds it and no step of the program drops one. After a close, a poll that finds
    // nothing gets the quit key for half a second from the first poll or picture after the
    // close; a wait, a program without a quit key, or one that keeps running past that, ends
    // with WindowClosed (thrown once).
    void deliver(std::deque<std::string>& buffer, const Screen& screen, KeyWait wait);
    // Takes the screenshots that wait for no key (the program stands still, paused).
    void take_due_screenshots(const Screen& screen);
    // Throws WindowClosed when the quit key had its time and the program is still running, or
    // at once after a close when the program has no quit key.
    void end_if_close_overdue();
    // Throws WindowClosed when the window was closed and the program has no quit key to be
    // pressed for it: such a program ends from a sleep or a pause too, not only at a key read.
    void end_if_closed_without_quit_key();

    // What the display says about its own doings (a screenshot saved), shown over the picture.
    Notice& notice() { return notice_; }
    const Notice& notice() const { return notice_; }

private:
    void take_screenshot(const Screen& screen);
    void deliver_all(std::deque<std::string>& buffer, const Screen& screen);
    void deliver_one(std::deque<std::string>& buffer, const Screen& screen, KeyWait wait);
    void press_one(std::deque<std::string>& buffer, const Screen& screen);
    bool one_by_one();
    [[noreturn]] void end_now();
    // The program's unsaved work is kept, once, as the close ends the program.
    void keep_work_once();
    bool is_quit_key(const std::string& key) const;
    void begin_flood();

    std::string program_name_;
    Notice notice_;
    std::string quit_key_;
    std::deque<std::optional<std::string>> waiting_;  // a key, or nullopt for a screenshot
    std::size_t waiting_keys_ = 0;                    // the keys among them
    bool flood_ = false;
    bool flood_in_buffer_ = false;  // the machine's buffer holds the flood's keys: thrown away at the next delivery
    RealClock::time_point last_press_{};
    std::uint64_t arrivals_ = 0;
    bool closed_ = false;
    std::optional<RealClock::time_point> grace_started_at_;
    bool ended_ = false;
    bool work_kept_ = false;
    Recording* recording_ = nullptr;
    PointerWalk* walk_ = nullptr;
    bool one_by_one_ = false;  // the pointer walked: keys come one by one until none waits
    Typist typist_;            // how they come one by one
};

}  // namespace quillwork
