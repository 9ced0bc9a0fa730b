// Test aid: starts the program named by QUILLWORK_TEST_PROGRAM in the current directory made
// read-only, as an unprivileged user when started as root (root ignores permissions), so that a
// save into the directory fails as it would for a person. Exit status 125 when it cannot.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

int main() {
    const char* program = std::getenv("QUILLWORK_TEST_PROGRAM");
    if (program == nullptr) return 125;
    if (::chmod(".", 0555) != 0 || ::chmod("keys.txt", 0644) != 0) return 125;
    constexpr gid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) return 125;
    ::execl(program, program, static_cast<char*>(nullptr));
    return 125;
}
