// The typist of the key script: it presses the next key only when the program looks at an
// empty keyboard buffer, so no key is dropped by accident (shared/typist.h). A poll that finds
// the buffer empty runs the script up to the next key, which is pressed just after that poll; a
// waiting read takes the next key at once. With nothing left to press the program ends
// (status 2). The script is read a step at a time, as the typist reaches it.
#include "headless_backend.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dump.h"
#include "links/link.h"
#include "machine.h"
#include "quillwork/key_scripts.h"
#include "quillwork/shown_name.h"

namespace quillwork {

namespace {

// The whole file, in a string no larger than it when its size is known beforehand.
std::string read_script(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw KeyScriptError("cannot read the key script " + shown_name(path) + ": " + std::strerror(errno));
    std::string text;
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode)) text.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int cause = errno;
    std::fclose(file);
    if (failed) throw KeyScriptError("cannot read the key script " + shown_name(path) + ": " + std::strerror(cause));
    return text;
}

links::ScriptSummary summary_of_script(std::string_view script) {
    KeyScriptSummary summary = summarize_key_script(script);
    return {std::move(summary.fault), summary.keys, summary.writes};
}

// The key script that a run link carries, when QUILLWORK_KEYS is one (it begins with http://,
// https:// or '#'): a link of another program's run, or one that cannot be read, is a script
// that cannot be used.
std::string script_of_run_link(const std::string& link, std::string_view program_name) {
    links::RunReading run = links::read_run_link(link, summary_of_script);
    if (!run) throw KeyScriptError("the run link of QUILLWORK_KEYS cannot be used: " + run.sentence);
    if (run.program != program_name)
        throw KeyScriptError("the run link of QUILLWORK_KEYS is a run of " + shown_name(run.program) + ", not of " +
                             std::string(program_name));
    return std::move(run.script);
}

}  // namespace

HeadlessBackend::HeadlessBackend(KeyScript script, const Screen& screen, const DisplaySettings& settings)
    : script_(std::move(script)), screen_(screen) {
    if (!settings.record_path.empty())
        recording_.emplace(screen, RecordingSettings{settings.program_name, settings.record_path, settings.record_scale,
                                                     !script_->has_record_tokens(), settings.record_rate});
}

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> steps, const Screen& screen) : steps_(std::move(steps)), screen_(screen) {}

std::optional<ScriptStep> HeadlessBackend::next_step() {
    if (script_) return script_->next();
    if (next_given_ < steps_.size()) return std::move(steps_[next_given_++]);
    return std::nullopt;
}

// A long burst's keys reach the buffer a step at a time, each before the buffer runs low, so the
// program finds them all waiting together while the buffer holds two steps of them at most.
void HeadlessBackend::press_rest_of_burst(std::deque<std::string>& buffer) {
    while (burst_goes_on_ && buffer.size() < burst_step_keys) {
        std::optional<ScriptStep> more = next_step();
        burst_goes_on_ = more && more->burst_goes_on;
        if (more)
            for (auto& key : more->keys) buffer.push_back(std::move(key));
    }
}

void HeadlessBackend::discard_typed_keys() {
    if (typist_.forget_pressed_key()) {  // pressed just after the last poll: lost, the rest of its burst with it
        burst_goes_on_ = step_->burst_goes_on;
        step_.reset();
    }
    while (burst_goes_on_) {
        const std::optional<ScriptStep> more = next_step();
        burst_goes_on_ = more && more->burst_goes_on;
    }
}

void HeadlessBackend::collect_keys(std::deque<std::string>& buffer, KeyWait wait) {
    press_rest_of_burst(buffer);
    typist_.read(buffer, wait, [this](KeyWait how) { return run_to_next_key(how); },
                 [this](std::deque<std::string>& keys) { press_step(keys); });
}

// The script up to its next key, which stays in step_ until it is pressed: the shots and record
// tokens before it are carried out now, and a {wait N} takes the polls that find the buffer
// empty, N of them or (for a read that waits) all at once.
bool HeadlessBackend::run_to_next_key(KeyWait wait) {
    while (step_ || (step_ = next_step())) {
        ScriptStep& step = *step_;
        switch (step.kind) {
            case ScriptStep::Kind::shot:
                write_dump(step.path, screen_);
                step_.reset();
                break;
            case ScriptStep::Kind::record_on:
            case ScriptStep::Kind::record_off:
                if (recording_) recording_->ask(step.kind == ScriptStep::Kind::record_on);  // done as collect_keys returns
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

void HeadlessBackend::press_step(std::deque<std::string>& buffer) {
    burst_goes_on_ = step_->burst_goes_on;
    for (auto& key : step_->keys) buffer.push_back(std::move(key));
    step_.reset();
    press_rest_of_burst(buffer);
}

std::unique_ptr<Backend> make_headless_backend(const Screen& screen, const DisplaySettings& settings) {
    const std::string& path = settings.key_script;
    std::string script;
    if (links::is_link(path))
        script = script_of_run_link(path, settings.program_name);
    else if (!path.empty())
        script = read_script(path);
    return std::make_unique<HeadlessBackend>(KeyScript(std::move(script)), screen, settings);
}

}  // namespace quillwork
