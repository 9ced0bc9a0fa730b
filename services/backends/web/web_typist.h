// Keys typed in the browser page, handed to the program as the scripted machine's typist
// presses them (shared/typist.h): one at a time, each just after a keyboard poll that found the
// buffer empty, or at once to a read that waits. So no key typed ahead is dropped by a program
// that polls and throws away what it finds, and the session, written down as a key script with
// the polls between its keys, runs the same way in the scripted machine. The pointer's arrows (a
// tap or a drag on the program's grid) are pressed the same way, before the keys typed after
// them.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "backend.h"
#include "shared/pointer_walk.h"
#include "shared/typist.h"

namespace quillwork {

class WebTypist {
public:
    // A key typed on the page (a PC key text), waiting its turn.
    void type(std::string key);
    bool has_typed() const { return !typed_.empty(); }
    // The pointer's walk, whose arrows are pressed as they are due.
    void use_pointer(PointerWalk& walk) { walk_ = &walk; }

    // A keyboard read of the machine (as Backend::collect_keys). Returns false only for a read
    // that waits (KeyWait::yes) while nothing has been typed: call again once a key is typed.
    bool deliver(std::deque<std::string>& buffer, KeyWait wait);
    // The error report's wait: keys typed but not yet pressed are thrown away.
    void discard_typed();

    // The session so far as a key script: every key pressed, with {wait N} for the polls
    // that found the keyboard empty before it.
    const std::string& key_script() const { return script_; }

private:
    bool key_ready(KeyWait wait);
    void press_key(std::deque<std::string>& buffer);
    void write_down(const std::string& key, std::int64_t empty_polls);
    bool walking() const { return walk_ != nullptr && walk_->walking(); }

    Typist typist_;
    std::deque<std::string> typed_;  // the oldest first, until it reaches the buffer
    bool arrow_next_ = false;        // the key to press is the pointer's next arrow, chosen when pressed
    bool after_poll_ = false;        // the key to press is pressed just after a poll, not for a waiting read
    PointerWalk* walk_ = nullptr;
    std::int64_t empty_polls_ = 0;   // since the last key pressed
    std::string script_;
};

// The key script token of one PC key text: "a", "{enter}", "{up}", "{f5}", "{code 130}", ...
std::string key_script_token(const std::string& key);

}  // namespace quillwork
