// The test's own terminal: forkpty gives the program a controlling terminal whose other end
// the test holds, so it sees every byte the back-end writes and decides every byte it reads.
#include "pty_terminal.h"
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace quillwork::testing {

Environment terminal_settings(Environment extra) {
    Environment environment = {{"QUILLWORK_DISPLAY", "terminal"}, {"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"},
                               {"QUILLWORK_STATS", "stats.txt"}, {"QUILLWORK_SCREEN", "final.txt"},
                               {"COLORTERM", std::nullopt}, {"TERM", "xterm"}};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

PtyTerminal::PtyTerminal(const std::string& executable, const Environment& environment, const std::filesystem::path& directory,
                         int columns, int rows, int pixel_width, int pixel_height) {
    const std::vector<std::string> inherited = quillwork_settings_present();
    start(columns, rows, pixel_width, pixel_height, [&] {
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        set_child_environment(inherited, environment);
        ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    });
}

PtyTerminal::PtyTerminal(const std::function<int()>& child, int columns, int rows, int pixel_width, int pixel_height) {
    start(columns, rows, pixel_width, pixel_height, [&] { ::_exit(child()); });  // not exit: the copy never ends the test's run
}

void PtyTerminal::start(int columns, int rows, int pixel_width, int pixel_height, const std::function<void()>& in_child) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), static_cast<unsigned short>(pixel_width),
                 static_cast<unsigned short>(pixel_height)};
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        ::alarm(120);  // a hung program fails its test instead of the whole run
        in_child();
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int ignored = 0;
        ::waitpid(pid_, &ignored, 0);
    }
    if (master_ >= 0) ::close(master_);
}

void PtyTerminal::read_some(int timeout_ms) {
    pollfd output{master_, POLLIN, 0};
    if (::poll(&output, 1, timeout_ms) <= 0) return;
    char bytes[65536];
    while (true) {
        const ssize_t got = ::read(master_, bytes, sizeof bytes);
        if (got <= 0) return;  // EAGAIN, or EIO once the program has gone
        output_.append(bytes, static_cast<std::size_t>(got));
    }
}

bool PtyTerminal::read_until(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done(output_)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        read_some(20);
    }
    return true;
}

void PtyTerminal::read_for(std::chrono::milliseconds length) {
    const auto deadline = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < deadline) read_some(20);
}

// The terminal's other side says EIO only once the kernel has handed over all that was written
// before the program's side closed.
bool PtyTerminal::read_to_end(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char bytes[65536];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd output{master_, POLLIN, 0};
        ::poll(&output, 1, 20);
        const ssize_t got = ::read(master_, bytes, sizeof bytes);
        if (got > 0)
            output_.append(bytes, static_cast<std::size_t>(got));
        else if (got == 0 || errno == EIO)
            return true;
    }
    return false;
}

bool PtyTerminal::read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto last_byte = std::chrono::steady_clock::now(), last_look = last_byte;
    for (std::size_t read_so_far = output_.size();; read_so_far = output_.size()) {
        read_some(20);
        const auto now = std::chrono::steady_clock::now();
        // A program that is runnable but not running (a loaded machine) may be in the middle
        // of a frame: it is quiet only while it sleeps. And only while the test looks on: a
        // test the machine kept from running for a while saw nothing of the program meanwhile.
        if (output_.size() != read_so_far || !program_sleeps() || now - last_look > 100ms) last_byte = now;
        last_look = now;
        if (now - last_byte >= quiet) return true;
        if (now >= deadline) return false;
    }
}

bool PtyTerminal::program_sleeps() const { return process_state(pid_) != 'R'; }  // or gone: it writes no more

bool PtyTerminal::output_full() const {
    const int program_side = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (program_side < 0) return false;
    pollfd room{program_side, POLLOUT, 0};
    const bool full = ::poll(&room, 1, 0) == 0;
    ::close(program_side);
    return full;
}

void PtyTerminal::type(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(master_, bytes.data() + at, bytes.size() - at);
        if (written > 0) {
            at += static_cast<std::size_t>(written);
        } else if (errno == EAGAIN) {
            // The terminal is full until the program reads, or it waits to write first: on
            // with whichever comes.
            pollfd master{master_, POLLIN | POLLOUT, 0};
            if (::poll(&master, 1, 20) > 0 && (master.revents & POLLIN)) read_some(0);
        } else {
            return;
        }
    }
}

void PtyTerminal::resize(int columns, int rows, int pixel_width, int pixel_height) {
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                       static_cast<unsigned short>(pixel_width), static_cast<unsigned short>(pixel_height)};
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::signal(int signal_number) {
    if (!status_) ::kill(pid_, signal_number);
}

std::optional<int> PtyTerminal::wait_for_exit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        read_some(0);  // a program blocked on a full terminal would never end
        int wait_status = 0;
        const pid_t reaped = ::waitpid(pid_, &wait_status, WNOHANG);
        if (reaped == pid_) {
            status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
            read_some(0);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        ::usleep(10000);
    }
    return status_;
}

}  // namespace quillwork::testing
