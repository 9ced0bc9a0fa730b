// The scripted machine's back-end: the key script's typist (script_typist.h), whose {shot}
// dumps and {record} tokens it carries out; with nothing left to press the program ends
// (status 2).
#include "headless_backend.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dump.h"
#include "machine.h"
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
    return std::make_unique<HeadlessBackend>(KeyScript(path.empty() ? std::string() : read_script(path)), screen, settings);
}

}  // namespace quillwork
