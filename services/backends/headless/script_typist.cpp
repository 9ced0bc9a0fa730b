// The key script's typist (script_typist.h). The script is read a step at a time, as the
// typist reaches it.
#include "script_typist.h"

#include <utility>

#include "machine.h"

namespace quillwork {

ScriptTypist::ScriptTypist(KeyScript script, CarryOut carry_out)
    : script_(std::move(script)), carry_out_(std::move(carry_out)) {}

ScriptTypist::ScriptTypist(std::vector<ScriptStep> steps, CarryOut carry_out)
    : steps_(std::move(steps)), carry_out_(std::move(carry_out)) {}

std::optional<ScriptStep> ScriptTypist::next_step() {
    if (script_) return script_->next();
    if (next_given_ < steps_.size()) return std::move(steps_[next_given_++]);
    return std::nullopt;
}

// A long burst's keys reach the buffer a step at a time, each before the buffer runs low, so the
// program finds them all waiting together while the buffer holds two steps of them at most.
void ScriptTypist::press_rest_of_burst(std::deque<std::string>& buffer) {
    while (burst_goes_on_ && buffer.size() < burst_step_keys) {
        std::optional<ScriptStep> more = next_step();
        burst_goes_on_ = more && more->burst_goes_on;
        if (more)
            for (auto& key : more->keys) buffer.push_back(std::move(key));
    }
}

void ScriptTypist::discard_typed_keys() {
    if (typist_.forget_pressed_key()) {  // pressed just after the last poll: lost, the rest of its burst with it
        burst_goes_on_ = step_->burst_goes_on;
        step_.reset();
        ++steps_pressed_;
    }
    while (burst_goes_on_) {
        const std::optional<ScriptStep> more = next_step();
        burst_goes_on_ = more && more->burst_goes_on;
    }
}

void ScriptTypist::collect_keys(std::deque<std::string>& buffer, KeyWait wait) {
    press_rest_of_burst(buffer);
    typist_.read(buffer, wait, [this](KeyWait how) { return run_to_next_key(how); },
                 [this](std::deque<std::string>& keys) { press_step(keys); });
}

// The script up to its next key, which stays in step_ until it is pressed: the shots and record
// tokens before it are carried out now, and a {wait N} takes the polls that find the buffer
// empty, N of them or (for a read that waits) all at once.
bool ScriptTypist::run_to_next_key(KeyWait wait) {
    while (step_ || (step_ = next_step())) {
        ScriptStep& step = *step_;
        switch (step.kind) {
            case ScriptStep::Kind::shot:
            case ScriptStep::Kind::record_on:
            case ScriptStep::Kind::record_off:
                carry_out_(step);
                step_.reset();
                break;
            case ScriptStep::Kind::wait:
                if (polls_left_ < 0) polls_left_ = step.polls;
                if (polls_left_ == 0 || wait == KeyWait::yes) {
                    polls_left_ = -1;
                    step_.reset();
                    break;
                }
                --polls_left_;
                return false;  // this poll finds the keyboard empty
            case ScriptStep::Kind::keys:
                return true;
        }
    }
    throw ScriptExhausted{};
}

void ScriptTypist::press_step(std::deque<std::string>& buffer) {
    burst_goes_on_ = step_->burst_goes_on;
    for (auto& key : step_->keys) buffer.push_back(std::move(key));
    step_.reset();
    ++steps_pressed_;
    press_rest_of_burst(buffer);
}

}  // namespace quillwork
