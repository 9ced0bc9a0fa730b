// Programs of the suite started in the scripted machine without waiting for them, for tests
// that stop, kill or measure a run. The program works in a directory of its own that holds
// only what it loads and saves; its key script, dumps, tone log and output go to a notes
// directory, so a test can see exactly what a save left behind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace quillwork::testing {

struct ChildLaunch {
    std::string program;              // a program built beside the tests ("tilepad"), or a path
    std::filesystem::path directory;  // the program's current directory
    std::filesystem::path notes;      // keys.txt, screen.txt, tones.txt, stdout.txt, stderr.txt
    std::string key_script;
    std::vector<std::pair<std::string, std::string>> environment;  // extra settings
    bool unprivileged = false;  // run as user and group nobody, for whom permissions hold
};

// Writes the key script and starts the program with QUILLWORK_DISPLAY=headless.
std::unique_ptr<ChildProcess> start_headless(const ChildLaunch& launch);

// Starts the program and waits for it.
Ending run_to_end(const ChildLaunch& launch);

}  // namespace quillwork::testing
