// The scripted machine for one fuzz input, and the file that holds the input's bytes.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "headless/headless_backend.h"
#include "machine.h"

namespace quillwork::fuzz {

// One machine serves every input of a fuzzing process: each input gets it as if just built
// (Machine::start_afresh), with the input's key script, rather than a new machine whose
// screen alone is 130 kB to clear and fault in. The input's own back-end, files and keys
// go when it ends, so an input frees what it allocated (libFuzzer takes anything else for
// a leak and runs the input again to look for one).
class FuzzMachine {
public:
    explicit FuzzMachine(std::vector<ScriptStep> script = {}) {
        shared().start_afresh([&script](const Screen& screen) { return std::make_unique<HeadlessBackend>(std::move(script), screen); });
    }
    ~FuzzMachine() { shared().start_afresh(no_keys); }
    FuzzMachine(const FuzzMachine&) = delete;
    FuzzMachine& operator=(const FuzzMachine&) = delete;
    Machine& machine() { return shared(); }

private:
    static std::unique_ptr<Backend> no_keys(const Screen& screen) {
        return std::make_unique<HeadlessBackend>(std::vector<ScriptStep>{}, screen);
    }
    static Machine& shared() {
        static Machine machine(no_keys, MachineSettings{});
        static const MachineScope scope(machine);
        return machine;
    }
};

// The path of a file holding exactly these bytes: one in-memory file per fuzzing process,
// rewritten for each input and named through /dev/fd (short to type, never on a disk).
inline std::string file_with(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("quillwork-fuzz-input", 0);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
    if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    return "/dev/fd/" + std::to_string(fd);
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
