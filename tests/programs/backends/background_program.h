// Programs started in the background for the end-to-end tests of the window and the terminal:
// a fresh directory to run in, the program with its own environment, and waits with a limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillwork::testing {

// A directory of its own for a test, removed with everything in it at the end.
class TestDirectory {
public:
    TestDirectory();
    ~TestDirectory();
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Settings for a started program: a value sets the variable, nullopt removes it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A program running in the background in `directory`, standard input from /dev/null,
// standard output and error to stdout.txt and stderr.txt there. Killed if still running at
// the end.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& executable, const Environment& environment, const std::filesystem::path& directory);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status (128 + the signal's number for a program a signal ended), or nullopt
    // when it is still running after `limit`.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
    std::string error_output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path directory_;
};

// ASAN_OPTIONS for a program that opens a window: as the test's own, without the leak check.
// Under Xvfb the window's GL textures live in a driver that is unloaded before the check runs,
// so what it keeps cannot be told from a leak of ours (a bare SDL program shows the same).
std::string window_sanitizer_options();

// Checks `ready` every few milliseconds until it holds or `limit` has passed; its last answer.
bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Runs a shell command; its standard output, and its exit status in `status` if given.
std::string command_output(const std::string& command, int* status = nullptr);

}  // namespace quillwork::testing
