// tmux run from the tests: its own socket in the test's directory and no configuration file,
// so nothing of the user's tmux setup takes part, and no history file for the shells on its
// panes, which would write one into the home as they end. The server is started without the
// test run's QUILLWORK_* settings, so the pane's shell and the programs it starts never see them.
#include "tmux_pane.h"
#include "processes.h"

#include <sstream>
#include <stdexcept>


namespace quillwork::testing {

bool TmuxPane::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(const std::string& command, int columns, int rows, const std::filesystem::path& directory)
    : socket_((directory / "tmux.socket").string()) {
    int status = 0;
    const std::string start = without_quillwork_settings() + "LC_ALL=C.UTF-8 HISTFILE= tmux -u -S " + shell_quoted(socket_) +
                              " -f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                              " -c " + shell_quoted(directory.string()) + " " + shell_quoted(command) + " 2>&1";
    const std::string output = command_output(start, &status);
    if (status != 0) throw std::runtime_error("tmux did not start: " + output);
}

TmuxPane::~TmuxPane() { tmux("kill-server"); }

std::string TmuxPane::tmux(const std::string& arguments) const {
    return command_output("LC_ALL=C.UTF-8 tmux -u -S " + shell_quoted(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxPane::resize(int columns, int rows) {
    tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::send_keys(const std::string& keys) { tmux("send-keys " + keys); }

std::vector<std::string> TmuxPane::rows() const {
    std::vector<std::string> lines;
    std::istringstream text(tmux("capture-pane -p"));
    for (std::string line; std::getline(text, line);) lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
}

std::vector<std::string> TmuxPane::rows_with_colours() const {
    std::vector<std::string> lines;
    std::istringstream text(tmux("capture-pane -p -e"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::string TmuxPane::shown() const {
    std::string out;
    for (const std::string& line : rows()) out += "|" + line + "\n";
    return out;
}

std::string TmuxPane::flat() const {
    std::string out;
    for (const std::string& line : rows()) out += line;
    return out;
}

TmuxPane::Cursor TmuxPane::cursor() const {
    std::istringstream text(tmux("display-message -p '#{cursor_x} #{cursor_y} #{cursor_flag}'"));
    Cursor cursor;
    int visible = 0;
    text >> cursor.column >> cursor.row >> visible;
    ++cursor.column;
    ++cursor.row;
    cursor.visible = visible != 0;
    return cursor;
}

pid_t TmuxPane::program() const {
    return first_child(std::stoi(tmux("display-message -p '#{pane_pid}'")));
}

std::string TmuxPane::title() const {
    std::string title = tmux("display-message -p '#{pane_title}'");
    while (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

std::string TmuxPane::tty() const {
    std::string device = tmux("display-message -p '#{pane_tty}'");
    while (!device.empty() && device.back() == '\n') device.pop_back();
    return device;
}

}  // namespace quillwork::testing
