// Test support: child processes and temporary directories. The child's side after fork does
// only what is safe there: its descriptors, directory and settings, then exec; any failure
// ends it with status 127.
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quillwork::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Serves as the user id and as the group id.
constexpr uid_t nobody = 65534;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace

TemporaryDirectory::TemporaryDirectory(std::string_view stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp writes the chosen letters over the six X's in place, so afterwards the pattern holds
    // the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory from " + pattern);
    path_ = pattern;
    // mkdtemp gives rights to the owner alone; this widens them to rwxr-xr-x.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

TemporaryDirectory::~TemporaryDirectory() {
    if (std::getenv("QUILLWORK_KEEP_TEST_FILES") != nullptr) return;
    std::error_code ignored;
    // A test may have taken rights away from a directory, and without them its entries can be
    // neither listed nor deleted, so the owner's rights come back before the removal.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // A directory is opened up while it is the current entry, before the iterator's next step goes
    // down into it.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
        if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::vector<std::string> quillwork_settings_present() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // An entry reads NAME=value; the part before the first '=' is copied, so the names stay
        // valid when the environment changes later.
        if (variable.starts_with("QUILLWORK_")) names.emplace_back(variable.substr(0, variable.find('=')));
    }
    return names;
}

void set_child_environment(const std::vector<std::string>& inherited, const Environment& environment) {
    // Removal comes first, so a variable named in both lists ends up as the test set it.
    for (const std::string& name : inherited) ::unsetenv(name.c_str());
    for (const auto& [name, value] : environment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

std::string without_quillwork_settings() {
    std::string words;
    for (const std::string& name : quillwork_settings_present()) words += " -u " + shell_quoted(name);
    // The trailing space lets a caller put the command straight after it: with only QUILLWORK_KEYS
    // set, the result is "env -u 'QUILLWORK_KEYS' ".
    return words.empty() ? words : "env" + words + " ";
}

std::string describe(const Ending& ending) {
    // The signal is checked first because the status stays -1 when a signal ended the program.
    if (ending.signal != 0) return "signal " + std::to_string(ending.signal) + " (" + ::strsignal(ending.signal) + ")";
    return "status " + std::to_string(ending.status);
}

ChildProcess::ChildProcess(const Launch& launch)
    : output_directory_(launch.output_directory.empty() ? launch.directory : launch.output_directory) {
    std::vector<std::string> words{launch.executable};
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change or go away before the exec.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = (output_directory_ / "stdout.txt").string();
    const std::string err = (output_directory_ / "stderr.txt").string();
    const std::vector<std::string> inherited = quillwork_settings_present();

    // From here two processes run this constructor: the parent returns with the child's pid, while
    // the child either becomes the program or exits with 127. A failure in the child therefore
    // shows up as status 127, not as an exception.
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + launch.executable + ": " + std::strerror(errno));
    if (pid_ != 0) return;
    // The program is opened before any change of user, as the folders above it may be closed to nobody.
    const int program = ::open(launch.executable.c_str(), O_RDONLY | O_CLOEXEC);
    const int in = ::open("/dev/null", O_RDONLY);
    // Both output files are opened before the chdir and the change of user, so a relative path is
    // taken from the test's own directory, and nobody needs no right to create files there.
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (program < 0 || in < 0 || out_fd < 0 || err_fd < 0 || ::chdir(launch.directory.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    set_child_environment(inherited, launch.environment);
    if (launch.file_size_limit > 0) {  // SIGXFSZ keeps its disposition: the programs ignore it themselves
        // The hard limit is set along with the soft one, so an unprivileged program cannot raise
        // it again.
        const rlimit limit{static_cast<rlim_t>(launch.file_size_limit), static_cast<rlim_t>(launch.file_size_limit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    // The group changes first, since after setuid the process no longer has the right to change
    // it. When the tests do not run as root, the flag has no effect.
    if (launch.unprivileged && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(127);
    ::alarm(static_cast<unsigned>(launch.time_limit.count()));
    ::fexecve(program, argv.data(), environ);
    ::_exit(127);
}

ChildProcess::~ChildProcess() {
    // Once ending_ is set the child has been reaped and its pid may belong to another process, so
    // it must not be signalled.
    if (ending_ || pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int ignored = 0;
    ::waitpid(pid_, &ignored, 0);
}

void ChildProcess::reaped(int wait_status, long peak_kib) {
    Ending ending;
    ending.peak_kib = peak_kib;
    if (WIFEXITED(wait_status)) ending.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) ending.signal = WTERMSIG(wait_status);
    // A filled ending_ marks the pid as used up; wait, wait_for_exit and the destructor check it
    // before they touch the pid.
    ending_ = ending;
}

Ending ChildProcess::wait() {
    // A second call returns the stored ending, as a child can be reaped only once.
    if (ending_) return *ending_;
    int wait_status = 0;
    rusage usage{};
    // wait4 is used instead of waitpid because it also reports the child's resource usage, from
    // which the peak memory comes.
    if (::wait4(pid_, &wait_status, 0, &usage) != pid_) throw std::runtime_error("lost the child process");
    reaped(wait_status, usage.ru_maxrss);
    return *ending_;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
    eventually(
        [this] {
            if (ending_) return true;
            int wait_status = 0;
            rusage usage{};
            // With WNOHANG, wait4 returns 0 at once while the child runs, so eventually sleeps and
            // asks again.
            if (::wait4(pid_, &wait_status, WNOHANG, &usage) != pid_) return false;
            reaped(wait_status, usage.ru_maxrss);
            return true;
        },
        limit);
    // The child is left running after a timeout: the caller may wait again, or let the destructor
    // kill it.
    if (!ending_) return std::nullopt;
    return ending_->code();
}

// Call this only before the child is reaped: unlike wait, it does not look at ending_ first, and
// wait4 on a reaped pid fails and throws.
bool ChildProcess::wait_for_stop() {
    int wait_status = 0;
    rusage usage{};
    if (::wait4(pid_, &wait_status, WUNTRACED, &usage) != pid_) throw std::runtime_error("lost the child process");
    // A stopped child is not reaped, so ending_ stays empty and it can still be continued, killed
    // or waited for.
    if (WIFSTOPPED(wait_status)) return true;
    reaped(wait_status, usage.ru_maxrss);
    return false;
}

// Meant for a child not yet reaped, as the pid is used without a look at ending_.
void ChildProcess::send(int signal) const { ::kill(pid_, signal); }

// May be called while the program runs; it then gives what has been written so far.
std::string ChildProcess::output() const { return read_whole(output_directory_ / "stdout.txt"); }

std::string ChildProcess::error_output() const { return read_whole(output_directory_ / "stderr.txt"); }

bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it is asked at least once even with a limit of
    // zero.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string shell_quoted(std::string_view text) {
    std::string out = "'";
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string command_output(const std::string& command, int* status) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    // The output is read to its end before pclose waits, so a command that writes more than the
    // pipe holds cannot block forever.
    const int wait_status = ::pclose(pipe);
    // A command that did not exit normally gives -1.
    if (status != nullptr) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return out;
}

}  // namespace quillwork::testing
