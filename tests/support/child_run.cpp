// Test support: a program of the suite started in the scripted machine as a child that the test
// can stop, kill or measure, with its notes kept apart from the directory it saves into.
#include "child_run.h"

#include "program_run.h"

namespace quillwork::testing {

std::unique_ptr<ChildProcess> start_headless(const ChildLaunch& launch) {
    write_bytes(launch.notes / "keys.txt", launch.key_script);
    Launch child;
    child.executable = program_path(launch.program);
    child.directory = launch.directory;
    child.output_directory = launch.notes;
    child.unprivileged = launch.unprivileged;
    child.environment = {{"QUILLWORK_DISPLAY", "headless"},
                         {"QUILLWORK_KEYS", (launch.notes / "keys.txt").string()},
                         {"QUILLWORK_SCREEN", (launch.notes / "screen.txt").string()},
                         {"QUILLWORK_TONES", (launch.notes / "tones.txt").string()}};
    for (const auto& [name, value] : launch.environment) child.environment.emplace_back(name, value);
    return std::make_unique<ChildProcess>(child);
}

Ending run_to_end(const ChildLaunch& launch) { return start_headless(launch)->wait(); }

}  // namespace quillwork::testing
