// Test support: a program on a tmux pane of the test's own (its own socket, status line off,
// nothing of the user's tmux setup), with the pane's shell keeping notes in the directory.
// Waits give up after 20 s, so a program that hangs fails its test.
#include "terminal_pane.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "child_process.h"
#include "program_run.h"

namespace quillwork::testing {

namespace fs = std::filesystem;

namespace {

// A command's output without its last line ends.
std::string output_of(const std::string& command) {
    std::string out = command_output(command);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

constexpr auto patience = std::chrono::seconds(20);

// A note of the pane's shell, without its line end; empty while it is not written.
std::string note(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

bool ProgramOnTerminal::tmux_available() { return std::system("command -v tmux > /dev/null 2>&1") == 0; }

ProgramOnTerminal::ProgramOnTerminal(const std::string& program, const fs::path& directory)
    : directory_(directory), socket_((directory / "tmux.socket").string()) {
    write_bytes(directory / "tmux.conf", "set -g status off\n");
    const std::string command = "env QUILLWORK_DISPLAY=terminal " + shell_quoted(program_path(program));
    // Each note is written whole before the status, which the test waits on, comes last.
    write_bytes(directory / "pane.sh", "ulimit -c 0\n"
                                       "stty -g > stty.before\n"
                                       "sh -c 'echo $$ > program.pid; exec \"$@\"' program " + command + "\n"
                                       "status=$?\n"
                                       "stty -g > stty.after\n"
                                       "echo $status > status.part && mv status.part status\n"
                                       "exec sleep 600\n");
    const std::string started = output_of("tmux -S " + shell_quoted(socket_) + " -f " + shell_quoted((directory / "tmux.conf").string()) +
                                          " new-session -d -x 80 -y 25 -c " + shell_quoted(directory.string()) + " 'sh pane.sh' 2>&1; echo $?");
    if (started != "0" && !started.ends_with("\n0")) throw std::runtime_error("tmux did not start: " + started);
}

ProgramOnTerminal::~ProgramOnTerminal() { tmux("kill-server"); }

std::string ProgramOnTerminal::tmux(const std::string& arguments) const {
    return output_of("tmux -S " + shell_quoted(socket_) + " " + arguments + " 2> /dev/null");
}

bool ProgramOnTerminal::wait_for_text(std::string_view text) const {
    return eventually([&] { return tmux("capture-pane -p").find(text) != std::string::npos; }, patience);
}

pid_t ProgramOnTerminal::program_id() const {
    std::string id;
    if (!eventually([&] { return !(id = note(directory_ / "program.pid")).empty(); }, patience)) return -1;
    return static_cast<pid_t>(std::stol(id));
}

std::optional<int> ProgramOnTerminal::wait_for_status() const {
    std::string status;
    if (!eventually([&] { return !(status = note(directory_ / "status")).empty(); }, patience)) return std::nullopt;
    return std::stoi(status);
}

std::string ProgramOnTerminal::settings_before() const { return note(directory_ / "stty.before"); }
std::string ProgramOnTerminal::settings_after() const { return note(directory_ / "stty.after"); }

std::string ProgramOnTerminal::settings_now() const {
    return output_of("stty -g -F " + shell_quoted(tmux("display-message -p '#{pane_tty}'")));
}

bool ProgramOnTerminal::cursor_visible() const { return tmux("display-message -p '#{cursor_flag}'") == "1"; }

std::string ProgramOnTerminal::shown() const { return tmux("capture-pane -p"); }

}  // namespace quillwork::testing
