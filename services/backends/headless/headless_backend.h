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
#include "script_typist.h"
#include "shared/recording.h"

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
    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override { typist_->collect_keys(buffer, wait); }
    void discard_typed_keys() override { typist_->discard_typed_keys(); }
    void sleep_until(RealClock::time_point) override {}
    void sound(int, std::chrono::nanoseconds) override {}
    void mode_changed(const Screen&) override {}
    bool paced() const override { return false; }
    void end(ProgramEnding, const Screen&) override {}  // the machine writes the dump and ends the recording
    Recording* recording() override { return recording_ ? &*recording_ : nullptr; }

private:
    void carry_out(const ScriptStep& step);

    std::optional<ScriptTypist> typist_;  // made once this is, since it calls carry_out
    const Screen& screen_;
    std::optional<Recording> recording_;
};

// The headless back-end for the script in the file settings.key_script (empty: no keys at all),
// with the recording settings.record_path asks for, if any. Throws KeyScriptError when the file
// cannot be read or the script is malformed.
std::unique_ptr<Backend> make_headless_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
