// The scripted machine's back-end: keys from a key script by the typist rules, {shot} dumps,
// no picture shown, and a clock that stays virtual.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "key_script.h"

namespace quillwork {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(std::vector<ScriptStep> script, const Screen& screen);

    void show(const Screen&) override {}
    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override;
    void discard_typed_keys() override { pressed_next_.clear(); }
    void sleep_until(RealClock::time_point) override {}
    void sound(int, std::chrono::nanoseconds) override {}
    void mode_changed(const Screen&) override {}
    bool paced() const override { return false; }

private:
    std::vector<ScriptStep> script_;
    std::size_t next_step_ = 0;
    long long polls_left_ = -1;  // of the {wait N} at next_step_; -1 before it is begun
    std::vector<std::string> pressed_next_;  // pressed just after the poll that found the buffer empty
    const Screen& screen_;
};

// The headless back-end for the script in the file at `path` (empty: no keys at all).
// Throws KeyScriptError when the file cannot be read or the script is malformed.
std::unique_ptr<Backend> make_headless_backend(const std::string& path, const Screen& screen);

}  // namespace quillwork
