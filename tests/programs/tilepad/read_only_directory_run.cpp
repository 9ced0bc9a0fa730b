// Test aid: starts the program named by QUILLWORK_TEST_PROGRAM in the current directory made
// read-only, as an unprivileged user when started as root (root ignores permissions), so that a
// save into the directory fails as it would for a person. The program is opened before the
// user changes, so the folders above it need not be open to that user. Exit status 125 when
// it cannot start the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

int main() {
    const char* program = std::getenv("QUILLWORK_TEST_PROGRAM");
    if (program == nullptr) return 125;
    const int executable = ::open(program, O_RDONLY | O_CLOEXEC);
    if (executable < 0) return 125;
    if (::chmod(".", 0555) != 0 || ::chmod("keys.txt", 0644) != 0) return 125;
    constexpr gid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return 125;
    char* const arguments[] = {const_cast<char*>(program), nullptr};
    ::fexecve(executable, arguments, environ);
    return 125;
}
