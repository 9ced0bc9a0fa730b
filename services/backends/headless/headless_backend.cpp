// The scripted machine's back-end: the key script's typist (script_typist.h), whose {shot}
// dumps and {record} tokens it carries out; with nothing left to press the program ends
// (status 2).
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
    : screen_(screen) {
    const bool record_tokens = script.has_record_tokens();
    typist_.emplace(std::move(script), [this](const ScriptStep& step) { carry_out(step); });
    if (!settings.record_path.empty())
        recording_.emplace(screen, RecordingSettings{settings.program_name, settings.record_path, settings.record_scale,
                                                     !record_tokens, settings.record_rate});
}

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> steps, const Screen& screen) : screen_(screen) {
    typist_.emplace(std::move(steps), [this](const ScriptStep& step) { carry_out(step); });
}

void HeadlessBackend::carry_out(const ScriptStep& step) {
    if (step.kind == ScriptStep::Kind::shot)
        write_dump(step.path, screen_);
    else if (recording_)
        recording_->ask(step.kind == ScriptStep::Kind::record_on);  // done as collect_keys returns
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
