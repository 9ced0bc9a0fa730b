// The typist of a key script: it presses the next key only when the program looks at an empty
// keyboard buffer, so no key is dropped by accident (shared/typist.h). A poll that finds the
// buffer empty runs the script up to the next key, which is pressed just after that poll; a
// waiting read takes the next key at once. With nothing left to press it throws ScriptExhausted.
// The scripted machine types its QUILLWORK_KEYS with it, the page a shared run's key script.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "key_script.h"
#include "shared/typist.h"

namespace quillwork {

class ScriptTypist {
public:
    // What the script asks besides keys ({shot}, {record on}, {record off}), carried out as the
    // typist reaches it.
    using CarryOut = std::function<void(const ScriptStep&)>;

    // A script read from its text a step at a time.
    ScriptTypist(KeyScript script, CarryOut carry_out);
    // Steps given at once.
    ScriptTypist(std::vector<ScriptStep> steps, CarryOut carry_out);

    // As Backend::collect_keys and Backend::discard_typed_keys.
    void collect_keys(std::deque<std::string>& buffer, KeyWait wait);
    void discard_typed_keys();

    // The key steps (a key, or a whole burst) pressed so far.
    std::int64_t steps_pressed() const { return steps_pressed_; }

private:
    std::optional<ScriptStep> next_step();
    bool run_to_next_key(KeyWait wait);
    void press_step(std::deque<std::string>& buffer);
    void press_rest_of_burst(std::deque<std::string>& buffer);

    std::optional<KeyScript> script_;
    std::vector<ScriptStep> steps_;  // when given at once
    std::size_t next_given_ = 0;
    CarryOut carry_out_;
    std::optional<ScriptStep> step_;  // the step being carried out, read from the script when reached
    long long polls_left_ = -1;       // of the {wait N} in step_; -1 before it is begun
    Typist typist_;
    bool burst_goes_on_ = false;  // the keys pressed last are a burst's, and its next step is more of them
    std::int64_t steps_pressed_ = 0;
};

}  // namespace quillwork
