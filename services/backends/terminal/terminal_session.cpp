// Taking over the terminal and giving it back. Signal handlers can run at any moment, so what
// they need is kept in one plain record at file scope (global state, which the back-ends keep
// only for their signal handlers; the frame statistics' is shared/signal_stats.cpp's) and they
// use only async-signal-safe calls: tcsetattr, write, dup2, pread.
// Standard error is held in an in-memory file while the text screen is shown. SIGKILL cannot
// be caught: it leaves the terminal raw with the cursor hidden (`stty sane; tput cnorm` mends it).
#include "terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "backend.h"
#include "shared/signal_stats.h"
#include "write_fully.h"

// The sanitizers' hook for the moment before they end the program, present only in a build
// with one of them (a weak reference: null in any other build).
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace quillwork {

namespace {

struct TerminalState {
    bool taken = false;        // a session exists
    bool wanted = false;       // the program wants the terminal raw: taken again on every resume
    bool raw = false;          // the terminal is in the program's hands
    bool original_known = false;  // `original` holds the settings the program found
    bool hold_wanted = false;  // standard error is to be held while raw
    bool plain = false;        // the terminal understands no escape sequence: none is sent
    termios original{};
    int real_error_fd = -1;  // a copy of standard error as the program found it, or -1
    int held_error_fd = -1;  // the in-memory file that holds messages back, or -1
    bool holding = false;
};

TerminalState state;
volatile std::sig_atomic_t resumed = 0;
// TerminalSession::set_picture_removal's bytes, which a signal handler may write at any moment:
// the size is 0 while they change.
char picture_removal[64];
volatile std::sig_atomic_t picture_removal_size = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t plain_line_open = 0;  // TerminalSession::set_line_open's

// Where the cursor goes when a signal ends or suspends the program: below the text screen, or
// below a picture that reaches further (TerminalSession::set_bottom_row); the size is 0 while
// the bytes change, and then the text screen's is used.
constexpr std::string_view below_the_screen = "\x1b[25;1H\r\n";
char below_the_output[24];
volatile std::sig_atomic_t below_the_output_size = 0;
constexpr std::string_view show_cursor = "\x1b[?25h";
constexpr std::string_view hide_cursor = "\x1b[?25l";

// The signals whose default action ends the program (the real-time ones are added at run
// time). Each gets the terminal back first, then ends the program as it would have; one that
// is ignored when the session begins (SIGXFSZ by the services, SIGHUP under nohup) stays so.
constexpr int ending_signals[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGIO,
    SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
struct sigaction previous_action[NSIG];
bool handled[NSIG];
struct sigaction previous_suspend, previous_resume, previous_resize;

void start_holding() {
    if (state.holding || state.held_error_fd < 0) return;
    ::dup2(state.held_error_fd, 2);
    state.holding = true;
}

// Standard error back to where it was, and out with what it held.
void stop_holding() {
    if (!state.holding) return;
    ::dup2(state.real_error_fd, 2);
    state.holding = false;
    char buffer[4096];
    off_t at = 0;
    while (true) {
        const ssize_t got = ::pread(state.held_error_fd, buffer, sizeof buffer, at);
        if (got <= 0) break;
        write_fully(2, std::string_view(buffer, static_cast<std::size_t>(got)));
        at += got;
    }
    [[maybe_unused]] const int ignored = ::ftruncate(state.held_error_fd, 0);
}

// Sets the terminal's settings, again when a signal interrupts the call.
void set_settings(const termios& settings) {
    while (::tcsetattr(0, TCSANOW, &settings) != 0 && errno == EINTR) {
    }
}

// Puts the terminal in raw mode and hides the cursor. The settings to give back are the ones
// the program found at its start: after a stop the terminal may hold anything (still raw after
// SIGSTOP, or a job's settings a shell put back), and those must never become the ones given back.
void enter_raw() {
    if (!state.original_known) {
        if (::tcgetattr(0, &state.original) != 0) return;
        state.original_known = true;
    }
    termios raw = state.original;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl+C, Ctrl+Z signal
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    state.raw = true;
    set_settings(raw);
    if (!state.plain) write_fully(1, hide_cursor);
    if (state.hold_wanted) start_holding();
}

void leave_raw(std::string_view last_words) {
    if (!state.raw) return;
    write_fully(1, last_words);
    if (!state.plain) write_fully(1, show_cursor);
    set_settings(state.original);
    state.raw = false;
    stop_holding();
}

// What a signal writes before it gives the terminal back: no picture stays over the shell's text.
void take_picture_off() { write_fully(1, std::string_view(picture_removal, static_cast<std::size_t>(picture_removal_size))); }

std::string_view cursor_below_the_output() {
    if (state.plain) return plain_line_open ? "\r\n" : "";
    const std::size_t size = static_cast<std::size_t>(below_the_output_size);
    return size > 0 ? std::string_view(below_the_output, size) : below_the_screen;
}

void on_ending_signal(int signal_number) {
    if (state.raw) take_picture_off();
    leave_raw(cursor_below_the_output());
    write_signal_stats();
    ::raise(signal_number);  // the handler was reset: the signal ends the program once this returns
}

// Ctrl+Z: the terminal given back, then the stop itself; on_resume takes the terminal again.
// A shell may take the terminal back before this runs (it does as soon as a wrapper started
// in the same job has stopped): the program is then in the background, where writing to the
// terminal or setting it raises SIGTTOU and would stop the program half-way, with the terminal
// still raw. SIGTTOU is blocked in the handler (its mask), which lets both through. SIGCONT is
// blocked too: a `fg` that comes before the stop must not be lost, so the program stops only
// when none has come, and the pending SIGCONT takes the terminal again once this returns.
void on_suspend(int) {
    const int saved_errno = errno;
    if (state.raw) take_picture_off();
    leave_raw(cursor_below_the_output());
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    if (!sigismember(&pending, SIGCONT)) {
        struct sigaction stop{};
        stop.sa_handler = SIG_DFL;
        struct sigaction ours{};
        ::sigaction(SIGTSTP, &stop, &ours);
        sigset_t suspend_only;
        sigemptyset(&suspend_only);
        sigaddset(&suspend_only, SIGTSTP);
        ::raise(SIGTSTP);  // pending while blocked: a SIGCONT from now on discards it
        ::sigprocmask(SIG_UNBLOCK, &suspend_only, nullptr);  // stops here until the shell resumes us
        ::sigaction(SIGTSTP, &ours, nullptr);
    }
    errno = saved_errno;
}

// Every SIGCONT, after Ctrl+Z or SIGSTOP: a shell puts its own settings back when a job
// stops, and the screen may hold anything, so raw mode is entered again and the screen redrawn.
void on_resume(int) {
    const int saved_errno = errno;
    if (state.wanted) {
        enter_raw();
        resumed = 1;
    }
    errno = saved_errno;
}

void on_resize(int) { resized = 1; }

// A sanitizer has written its report, into the held messages while the terminal is the
// program's, and is about to end the program: the terminal comes back and the report out.
void on_sanitizer_death() {
    if (state.raw) take_picture_off();
    leave_raw(state.plain ? "" : below_the_screen);
}

// The handler for `signal_number` unless the signal is ignored (or cannot be caught).
void handle(int signal_number, const struct sigaction& action) {
    if (signal_number <= 0 || signal_number >= NSIG || handled[signal_number]) return;
    struct sigaction previous{};
    if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
    if (::sigaction(signal_number, &action, &previous_action[signal_number]) == 0) handled[signal_number] = true;
}

void install_handlers() {
    struct sigaction ending{};
    ending.sa_handler = on_ending_signal;
    ending.sa_flags = SA_RESETHAND;
    sigemptyset(&ending.sa_mask);
    sigaddset(&ending.sa_mask, SIGTTOU);  // the terminal is given back even from the background
    for (const int signal_number : ending_signals) handle(signal_number, ending);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) handle(signal_number, ending);
    struct sigaction suspend{};
    suspend.sa_handler = on_suspend;
    sigemptyset(&suspend.sa_mask);
    sigaddset(&suspend.sa_mask, SIGTTOU);
    sigaddset(&suspend.sa_mask, SIGCONT);
    ::sigaction(SIGTSTP, &suspend, &previous_suspend);
    struct sigaction resume{};
    resume.sa_handler = on_resume;
    sigemptyset(&resume.sa_mask);
    sigaddset(&resume.sa_mask, SIGTSTP);  // a Ctrl+Z meanwhile comes once the terminal is taken
    ::sigaction(SIGCONT, &resume, &previous_resume);
    struct sigaction resize{};
    resize.sa_handler = on_resize;
    sigemptyset(&resize.sa_mask);
    ::sigaction(SIGWINCH, &resize, &previous_resize);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(on_sanitizer_death);
}

void remove_handlers() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (handled[signal_number]) ::sigaction(signal_number, &previous_action[signal_number], nullptr);
    std::fill(std::begin(handled), std::end(handled), false);
    ::sigaction(SIGTSTP, &previous_suspend, nullptr);
    ::sigaction(SIGCONT, &previous_resume, nullptr);
    ::sigaction(SIGWINCH, &previous_resize, nullptr);
}

// Messages are held only when they would land on the terminal.
void prepare_holding() {
    if (!::isatty(2)) return;
    state.real_error_fd = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    state.held_error_fd = ::memfd_create("quillwork-messages", MFD_CLOEXEC);
    if (state.real_error_fd < 0 || state.held_error_fd < 0 || ::fcntl(state.held_error_fd, F_SETFL, O_APPEND) != 0) {
        if (state.real_error_fd >= 0) ::close(state.real_error_fd);
        if (state.held_error_fd >= 0) ::close(state.held_error_fd);
        state.real_error_fd = state.held_error_fd = -1;
    }
}

}  // namespace

TerminalSession::TerminalSession(std::string_view program_name, bool plain) {
    if (!::isatty(0) || !::isatty(1))
        throw DisplayUnavailable("QUILLWORK_DISPLAY=terminal needs standard input and output on a terminal: start the "
                                 "program from one, or leave QUILLWORK_DISPLAY unset for a window on a desktop");
    if (state.taken) throw DisplayUnavailable(std::string(program_name) + " has the terminal already");
    state = TerminalState{};
    state.taken = true;
    resumed = 0;
    resized = 0;
    below_the_output_size = 0;
    plain_line_open = 0;
    state.plain = plain;
    prepare_holding();
    state.wanted = true;
    install_handlers();
    enter_raw();
}

TerminalSession::~TerminalSession() {
    restore(cursor_below_the_output());
    remove_handlers();
    if (state.real_error_fd >= 0) ::close(state.real_error_fd);
    if (state.held_error_fd >= 0) ::close(state.held_error_fd);
    state = TerminalState{};
}

// A failed write is let go, here as in the handlers: the terminal is where it would be said.
void TerminalSession::write(std::string_view bytes) { write_fully(1, bytes); }

TerminalSize TerminalSession::size() {
    winsize size{};
    if (::ioctl(1, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

void TerminalSession::hold_error_output(bool hold) {
    state.hold_wanted = hold;
    if (hold && state.raw)
        start_holding();
    else
        stop_holding();
}

bool TerminalSession::take_resumed() {
    if (!resumed) return false;
    resumed = 0;
    return true;
}

bool TerminalSession::take_resized() {
    if (!resized) return false;
    resized = 0;
    return true;
}

void TerminalSession::set_picture_removal(std::string_view bytes) {
    picture_removal_size = 0;
    if (bytes.size() > sizeof picture_removal) return;
    std::memcpy(picture_removal, bytes.data(), bytes.size());
    picture_removal_size = static_cast<std::sig_atomic_t>(bytes.size());
}

void TerminalSession::set_bottom_row(int row) {
    const std::string bytes = "\x1b[" + std::to_string(std::max(row, 25)) + ";1H\r\n";
    below_the_output_size = 0;
    if (bytes.size() > sizeof below_the_output) return;
    std::memcpy(below_the_output, bytes.data(), bytes.size());
    below_the_output_size = static_cast<std::sig_atomic_t>(bytes.size());
}

void TerminalSession::set_line_open(bool open) { plain_line_open = open ? 1 : 0; }

std::string TerminalSession::cursor_below() const { return std::string(cursor_below_the_output()); }

void TerminalSession::restore(std::string_view last_words) {
    state.wanted = false;
    state.hold_wanted = false;
    leave_raw(last_words);
}

}  // namespace quillwork
