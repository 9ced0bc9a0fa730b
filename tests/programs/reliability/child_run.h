// Programs of the suite started in the scripted machine without waiting for them, for tests
// that stop, kill or measure a run. The program works in a directory of its own that holds
// only what it loads and saves; its key script, dumps, tone log and output go to a notes
// directory, so a test can see exactly what a save left behind.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillwork::testing {

// A fresh directory under the system's temporary directory (mode 0755, so an unprivileged
// program can reach what is inside), removed with all it holds.
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view stem);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct ChildLaunch {
    std::string program;              // a program built beside the tests ("tilepad"), or a path
    std::filesystem::path directory;  // the program's current directory
    std::filesystem::path notes;      // keys.txt, screen.txt, tones.txt, stdout.txt, stderr.txt
    std::string key_script;
    std::vector<std::pair<std::string, std::string>> environment;  // extra settings
    bool unprivileged = false;  // run as user and group nobody, for whom permissions hold
};

// Writes the key script and starts the program with QUILLWORK_DISPLAY=headless. The program
// is killed after 120 s, so a hung one fails its test. Throws std::runtime_error if it cannot.
pid_t start_headless(const ChildLaunch& launch);

struct ChildEnd {
    int status = -1;     // the exit status, or -1 when a signal ended the program
    int signal = 0;      // the signal that ended it, 0 if none
    long peak_kib = 0;   // its peak resident memory, in KiB
};

// Waits for the program to end.
ChildEnd wait_for_end(pid_t child);

// Waits for the program to stop itself (SIGSTOP); false (and the program reaped) when it
// ended instead.
bool wait_for_stop(pid_t child);

// "status 0", "signal 9 (Killed)": for failure messages.
std::string describe(const ChildEnd& end);

// Starts the program and waits for it.
ChildEnd run_to_end(const ChildLaunch& launch);

// Writes bytes to a file, replacing it.
void write_bytes(const std::filesystem::path& path, std::string_view bytes);

// The names in a directory, sorted; none when it does not exist.
std::vector<std::string> names_in(const std::filesystem::path& directory);

}  // namespace quillwork::testing
