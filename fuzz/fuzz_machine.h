// A fresh scripted machine for one fuzz input, and the file that holds the input's bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless.h"
#include "machine.h"

namespace quillwork::fuzz {

class FuzzMachine {
public:
    explicit FuzzMachine(std::vector<ScriptStep> script = {})
        : machine_(std::make_unique<Machine>(
              [&script](const Screen& screen) { return std::make_unique<HeadlessBackend>(std::move(script), screen); },
              MachineSettings{})),
          scope_(*machine_) {}
    Machine& machine() { return *machine_; }

private:
    std::unique_ptr<Machine> machine_;
    MachineScope scope_;
};

// The path of a file holding exactly these bytes, one per fuzzing process, removed when the
// process ends.
inline std::string file_with(const std::uint8_t* data, std::size_t size) {
    struct ScratchFile {
        std::string path = "/tmp/quillwork-fuzz-" + std::to_string(::getpid()) + ".txt";
        ~ScratchFile() { std::remove(path.c_str()); }
    };
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

// Key script steps that type `text` and press Enter, as a person answering a prompt.
inline std::vector<ScriptStep> typed_line(std::string_view text) {
    std::vector<ScriptStep> script;
    for (const char c : text) script.push_back({ScriptStep::Kind::keys, {std::string(1, c)}, 0, {}});
    script.push_back({ScriptStep::Kind::keys, {"\r"}, 0, {}});
    return script;
}

// Stops the fuzzer with a crash when a property of the services does not hold.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace quillwork::fuzz
