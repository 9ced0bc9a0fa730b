// Test support: a program on a tmux pane of the test's own, with the pane's shell keeping
// notes in the directory. Waits give up after the tests' patience, so a program that hangs fails
// its test.
#include "terminal_pane.h"

#include <fstream>
#include <stdexcept>

#include "child_process.h"
#include "program_run.h"

namespace quillwork::testing {

namespace fs = std::filesystem;

namespace {

// A note of the pane's shell, without its line end; empty while it is not written.
std::string note(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The shell of the pane, written into `directory` before the pane starts it. Each note is
// written whole before the status, which the test waits on, comes last.
std::string pane_shell(const std::string& program, const fs::path& directory) {
    const std::string command = "env QUILLWORK_DISPLAY=terminal " + shell_quoted(program_path(program));
    write_bytes(directory / "pane.sh", "ulimit -c 0\n"
                                       "stty -g > stty.before\n"
                                       "sh -c 'echo $$ > program.pid; exec \"$@\"' program " + command + "\n"
                                       "status=$?\n"
                                       "stty -g > stty.after\n"
                                       "echo $status > status.part && mv status.part status\n"
                                       "exec sleep 600\n");
    return "sh pane.sh";
}

}  // namespace

ProgramOnTerminal::ProgramOnTerminal(const std::string& program, const fs::path& directory)
    : directory_(directory), pane_(pane_shell(program, directory), 80, 25, directory) {}

bool ProgramOnTerminal::wait_for_text(std::string_view text) const {
    return eventually([&] { return pane_.flat().find(text) != std::string::npos; });
}

pid_t ProgramOnTerminal::program_id() const {
    std::string id;
    if (!eventually([&] { return !(id = note(directory_ / "program.pid")).empty(); })) return -1;
    return static_cast<pid_t>(std::stol(id));
}

std::optional<int> ProgramOnTerminal::wait_for_status() const {
    std::string status;
    if (!eventually([&] { return !(status = note(directory_ / "status")).empty(); })) return std::nullopt;
    return std::stoi(status);
}

std::string ProgramOnTerminal::settings_before() const { return note(directory_ / "stty.before"); }
std::string ProgramOnTerminal::settings_after() const { return note(directory_ / "stty.after"); }

std::string ProgramOnTerminal::settings_now() const {
    std::string settings = command_output("stty -g -F " + shell_quoted(pane_.tty()));
    while (!settings.empty() && settings.back() == '\n') settings.pop_back();
    return settings;
}

bool ProgramOnTerminal::cursor_visible() const { return pane_.cursor().visible; }

void ProgramOnTerminal::set_settings(const std::string& settings) const {
    int status = 0;
    const std::string output = command_output("stty -F " + shell_quoted(pane_.tty()) + " " + settings + " 2>&1", &status);
    if (status != 0) throw std::runtime_error("stty could not set the pane's settings: " + output);
}

void ProgramOnTerminal::write_to_terminal(std::string_view bytes) const {
    std::ofstream terminal(pane_.tty(), std::ios::binary);
    terminal << bytes;
    if (!terminal.flush()) throw std::runtime_error("cannot write to the pane's terminal " + pane_.tty());
}

std::string ProgramOnTerminal::shown() const { return pane_.shown(); }

}  // namespace quillwork::testing
