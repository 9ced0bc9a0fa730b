// Background programs for the end-to-end tests: fork and exec with an environment of the
// test's choosing, and polling waits that give up after a limit instead of hanging the run.
#include "background_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "program_run.h"

namespace quillwork::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TestDirectory::TestDirectory() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string, and the
    // path is taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "quillwork-backends-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test directory");
    path_ = pattern;
}

TestDirectory::~TestDirectory() {
    // The error code overload keeps a failed removal from throwing out of the destructor. Setting
    // QUILLWORK_KEEP_TEST_FILES to any value, even an empty one, leaves the directory for
    // inspection.
    std::error_code ignored;
    if (std::getenv("QUILLWORK_KEEP_TEST_FILES") == nullptr) fs::remove_all(path_, ignored);
}

BackgroundProgram::BackgroundProgram(const std::string& executable, const Environment& environment, const fs::path& directory)
    : directory_(directory) {
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + executable);
    if (pid_ == 0) {
        // The change of directory comes first, so that the relative names stdout.txt and
        // stderr.txt land there. The child leaves by _exit, which runs no exit handlers and
        // flushes no buffers inherited from the test; a failed exec shows up as status 127.
        if (::chdir(directory.c_str()) != 0) ::_exit(127);
        ::dup2(::open("/dev/null", O_RDONLY), 0);
        ::dup2(::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // A name without a value is removed from the inherited environment, and one with a value
        // replaces what was there.
        for (const auto& [name, value] : environment) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        ::alarm(60);  // a hung program ends its test, not the whole run
        ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    // A set status means the child has already been reaped, and its number may belong to another
    // process by now, so it must not be signalled. Otherwise the kill is followed by a blocking
    // wait, which leaves no zombie.
    if (status_ || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int ignored = 0;
    ::waitpid(pid_, &ignored, 0);
}

std::optional<int> BackgroundProgram::wait_for_exit(std::chrono::milliseconds limit) {
    // A child can be reaped only once, so the status is kept and later calls answer from it. An
    // empty result means the limit passed with the program still running, and the caller may wait
    // again.
    if (status_) return status_;
    eventually(
        [this] {
            int wait_status = 0;
            // With WNOHANG the call returns 0 while the child runs, which counts as not ready yet.
            if (::waitpid(pid_, &wait_status, WNOHANG) != pid_) return false;
            // Death by a signal is told as the shell does it: SIGKILL, number 9, gives 137.
            status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
            return true;
        },
        limit);
    return status_;
}

std::string BackgroundProgram::error_output() const { return file_bytes(directory_ / "stderr.txt"); }

std::string window_sanitizer_options() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // Appended last because a later setting of the same option wins over an earlier one; the
    // caller's other options stay in force.
    return std::string(options ? options : "") + ":detect_leaks=0";
}

bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the clock is looked at, so it runs at least once even with a
    // limit of zero. The steady clock keeps changes of the system time from altering the wait.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string command_output(const std::string& command, int* status) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    // The pipe is read to its end before it is closed, so a command with much output is not
    // stopped halfway. A command ended by a signal gives -1 here.
    const int wait_status = ::pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return out;
}

}  // namespace quillwork::testing
