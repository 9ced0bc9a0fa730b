// Programs started as child processes for the end-to-end tests: a directory to run in, the
// arguments, the environment changed as asked (after the machine's settings that the test run
// has are taken away), standard input from /dev/null and the output
// to files; waits with a limit, and a kill when the test lets go of a program still running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillwork::testing {

// A fresh directory under the system's temporary directory, open to every user to read and
// enter (so an unprivileged program can reach what is inside), removed with all it holds
// unless QUILLWORK_KEEP_TEST_FILES is set.
class TemporaryDirectory {
public:
    explicit TemporaryDirectory(std::string_view stem = "quillwork-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Settings for a started program: a value sets the variable, nullopt removes it. Every
// launcher of the tests first takes away the machine's settings the test run has (its
// QUILLWORK_* variables), so a program sees only the ones its test sets.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The names of this process's environment variables that start with QUILLWORK_.
std::vector<std::string> quillwork_settings_present();

// In a started child before its exec: removes the variables named in `inherited` (as
// quillwork_settings_present gave them before the fork), then sets or removes each of
// `environment` in order.
void set_child_environment(const std::vector<std::string>& inherited, const Environment& environment);

// For a shell command that starts a program, or a server that starts programs (tmux): the words
// "env -u NAME" for each QUILLWORK_* variable this process has, put before the command; empty
// when it has none.
std::string without_quillwork_settings();

// How long a test waits for a state before it gives up: far longer than any step takes on a
// machine loaded many times over, since a wait ends as soon as its state is reached. Only a
// test that fails waits this long.
inline constexpr std::chrono::seconds patience{60};

struct Launch {
    std::string executable;              // a path
    std::vector<std::string> arguments;  // after the program's name
    std::filesystem::path directory;     // its current directory
    Environment environment;
    std::filesystem::path output_directory;  // for stdout.txt and stderr.txt; empty: `directory`
    bool unprivileged = false;               // as user and group nobody, for whom permissions hold
    long file_size_limit = 0;                // bytes; a longer write fails with EFBIG (or SIGXFSZ); 0: none
    std::chrono::seconds time_limit{120};    // then SIGALRM ends it, so a hung program fails its test
};

struct Ending {
    int status = -1;   // the exit status, or -1 when a signal ended the program
    int signal = 0;    // the signal that ended it, 0 if none
    long peak_kib = 0; // its peak resident memory, in KiB
    // The exit status, or 128 + the signal's number, as a shell reports it.
    int code() const { return signal != 0 ? 128 + signal : status; }
};

// "status 0", "signal 9 (Killed)": for failure messages.
std::string describe(const Ending& ending);

class ChildProcess {
public:
    // Starts the program; throws std::runtime_error if it cannot.
    explicit ChildProcess(const Launch& launch);
    ~ChildProcess();  // kills and reaps a program still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the program to end.
    Ending wait();
    // The exit status (128 + the signal's number for a program a signal ended), or nullopt
    // when it is still running after `limit`.
    std::optional<int> wait_for_exit(std::chrono::milliseconds limit = patience);
    // Waits for the program to stop itself (SIGSTOP); false (and the program reaped) when it
    // ended instead.
    bool wait_for_stop();
    void send(int signal) const;
    std::string output() const;
    std::string error_output() const;

private:
    void reaped(int wait_status, long peak_kib);

    pid_t pid_ = -1;
    std::filesystem::path output_directory_;
    std::optional<Ending> ending_;
};

// Checks `ready` every few milliseconds until it holds or `limit` has passed; its last answer.
bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit = patience);

// The text in single quotes for a shell.
std::string shell_quoted(std::string_view text);

// Runs a shell command; its standard output, and its exit status in `status` if given.
std::string command_output(const std::string& command, int* status = nullptr);

}  // namespace quillwork::testing
