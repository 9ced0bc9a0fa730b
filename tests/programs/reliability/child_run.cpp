// Test support: a program of the suite started in the scripted machine as a child that the test
// can stop, kill or measure (wait4 gives its peak memory), with its notes kept apart from the
// directory it saves into. The child is killed after 120 s so that a hung program fails its test.
#include "child_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "program_run.h"

namespace quillwork::testing {

namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;

// The child's side: its descriptors and settings, then the program. Only calls that are safe
// after fork; any failure ends the child with status 127.
[[noreturn]] void become_program(const ChildLaunch& launch, const std::string& executable) {
    const int program = ::open(executable.c_str(), O_RDONLY | O_CLOEXEC);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open((launch.notes / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((launch.notes / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (program < 0 || in < 0 || out < 0 || err < 0 || ::chdir(launch.directory.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setenv("QUILLWORK_DISPLAY", "headless", 1);
    ::setenv("QUILLWORK_KEYS", (launch.notes / "keys.txt").c_str(), 1);
    ::setenv("QUILLWORK_SCREEN", (launch.notes / "screen.txt").c_str(), 1);
    ::setenv("QUILLWORK_TONES", (launch.notes / "tones.txt").c_str(), 1);
    ::unsetenv("QUILLWORK_SPEED");
    ::unsetenv("QUILLWORK_FILE_FAULT");
    for (const auto& [name, value] : launch.environment) ::setenv(name.c_str(), value.c_str(), 1);
    // Root ignores permissions; the program is opened first, as the folders above it may be closed to nobody.
    if (launch.unprivileged && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(127);
    ::alarm(120);
    char* const arguments[] = {const_cast<char*>(executable.c_str()), nullptr};
    ::fexecve(program, arguments, environ);
    ::_exit(127);
}

}  // namespace

ScratchDirectory::ScratchDirectory(std::string_view stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a directory from " + pattern);
    path_ = pattern;
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

ScratchDirectory::~ScratchDirectory() {
    if (std::getenv("QUILLWORK_KEEP_TEST_FILES") != nullptr) return;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
        if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

pid_t start_headless(const ChildLaunch& launch) {
    write_bytes(launch.notes / "keys.txt", launch.key_script);
    const std::string executable = program_path(launch.program);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start " + launch.program + ": " + std::strerror(errno));
    if (child == 0) become_program(launch, executable);
    return child;
}

ChildEnd wait_for_end(pid_t child) {
    int wait_status = 0;
    rusage usage{};
    if (::wait4(child, &wait_status, 0, &usage) != child) throw std::runtime_error("lost the child process");
    ChildEnd end;
    end.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(wait_status)) end.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) end.signal = WTERMSIG(wait_status);
    return end;
}

bool wait_for_stop(pid_t child) {
    int wait_status = 0;
    if (::waitpid(child, &wait_status, WUNTRACED) != child) throw std::runtime_error("lost the child process");
    return WIFSTOPPED(wait_status);
}

std::string describe(const ChildEnd& end) {
    if (end.signal != 0) return "signal " + std::to_string(end.signal) + " (" + ::strsignal(end.signal) + ")";
    return "status " + std::to_string(end.status);
}

ChildEnd run_to_end(const ChildLaunch& launch) { return wait_for_end(start_headless(launch)); }

void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> names_in(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(directory, missing)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quillwork::testing
