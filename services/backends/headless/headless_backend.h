// The scripted machine's back-end: keys from a key script by the typist rules, {shot} dumps,
// the QUILLWORK_RECORD recording with its {record on} and {record off}, no picture shown, and
// a clock that stays virtual.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "key_script.h"
#include "shared/recording.h"
#include "shared/typist.h"

namespace quillwork {

class HeadlessBackend : public Backend {
public:
    // A script read from its text a step at a time, with the recording the settings ask for
    // (QUILLWORK_RECORD, its scale and rate).
    HeadlessBackend(KeyScript script, const Screen& screen, const DisplaySettings& settings);
    // Steps given at once (tests, fuzz targets, benchmarks), with no recording.
    HeadlessBackend(std::vector<ScriptStep> steps, const Screen& screen);

    void pump_input() override {}  // the script's keys are taken as the program reads
    void show(const Screen&) override {}
    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override;
    void discard_typed_keys() override;
    void sleep_until(RealClock::time_point) override {}
    void sound(int, std::chrono::nanoseconds) override {}
    void mode_changed(const Screen&) override {}
    bool paced() const override { return false; }
    void end(ProgramEnding, const Screen&) override {}  // the machine writes the dump and ends the recording
    Recording* recording() override { return recording_ ? &*recording_ : nullptr; }

private:
    std::optional<ScriptStep> next_step();
    bool run_to_next_key(KeyWait wait);
    void press_step(std::deque<std::string>& buffer);
    void press_rest_of_burst(std::deque<std::string>& buffer);

    std::optional<KeyScript> script_;
    std::vector<ScriptStep> steps_;  // when given at once
    std::size_t next_given_ = 0;
    std::optional<ScriptStep> step_;  // the step being carried out, read from the script when reached
    long long polls_left_ = -1;       // of the {wait N} in step_; -1 before it is begun
    Typist typist_;
    bool burst_goes_on_ = false;  // the keys pressed last are a burst's, and its next step is more of them
    const Screen& screen_;
    std::optional<Recording> recording_;
};

// The headless back-end for the script in the file settings.key_script (empty: no keys at all),
// with the recording settings.record_path asks for, if any. Throws KeyScriptError when the file
// cannot be read or the script is malformed.
std::unique_ptr<Backend> make_headless_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
