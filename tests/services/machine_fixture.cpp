// The per-test machine of the services tests.
#include "machine_fixture.h"

#include "headless/key_script.h"

namespace quillwork::testing {

// Builds the scripted machine a test runs on and makes it current, and turns a raised FatalError
// into its number for tests to compare.
void MachineTest::start(std::string_view key_script, MachineSettings settings) {
    // The old scope goes first, while the machine it was made for still exists.
    scope_.reset();
    const auto script = parse_key_script(key_script);
    machine_ = std::make_unique<Machine>(
        [&script](const Screen& screen) { return std::make_unique<HeadlessBackend>(script, screen); },
        std::move(settings));
    scope_ = std::make_unique<MachineScope>(*machine_);
}

int error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.number;
    }
    return 0;
}

}  // namespace quillwork::testing
