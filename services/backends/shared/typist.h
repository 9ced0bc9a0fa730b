// The typist rule, kept by every back-end that paces keys: a key is pressed just after a keyboard
// poll that found the machine's buffer empty, so that the next read finds it and no step of a
// program that polls and throws away what it finds drops one; a read that waits takes the next
// key at once. The scripted machine presses its key script's keys this way, the page the keys
// typed on it, and the window's key inbox the pointer's arrows and the keys typed after them.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "backend.h"

namespace quillwork {

class Typist {
public:
    // A keyboard read of the machine (as Backend::collect_keys). What is pressed is the caller's:
    // `key_ready(wait)` tells whether there is a key to press, asked once by each poll that finds
    // the buffer empty (KeyWait::no: the key is pressed just after it, and the poll still finds
    // nothing) and by a read that waits (KeyWait::yes: the key is pressed at once);
    // `press_key(buffer)` presses that key, or the keys pressed with it at once, into the buffer,
    // choosing it now if it is chosen when pressed (the pointer's next arrow).
    template <typename KeyReady, typename PressKey>
    void read(std::deque<std::string>& buffer, KeyWait wait, KeyReady&& key_ready, PressKey&& press_key) {
        if (std::exchange(pressed_, false)) press_key(buffer);
        if (!buffer.empty() || !key_ready(wait)) return;
        if (wait == KeyWait::no)
            pressed_ = true;
        else
            press_key(buffer);
    }

    // The key pressed just after the last poll never reaches the buffer (the error report's wait
    // throws it away); true if there was one, for the caller to drop.
    bool forget_pressed_key() { return std::exchange(pressed_, false); }

private:
    bool pressed_ = false;
};

}  // namespace quillwork
