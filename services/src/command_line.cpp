// The command line every program of the suite shares: --help (what it does, its keys, the
// machine's settings, the manual page), --version (the suite's version from the build), the one
// argument a program may take (a file, by its host path whatever its characters), and any other
// argument refused with the usage (exit status 2).
// --help and --version win over anything else before "--", which ends the options.
#include "command_line.h"

#include <algorithm>
#include <vector>

#include "backend.h"
#include "licence.h"
#include "quillwork/shown_name.h"
#include "settings.h"

#ifndef QUILLWORK_VERSION
#error "QUILLWORK_VERSION is set by the build"
#endif

namespace quillwork {

namespace {

constexpr int misused = 2;
constexpr std::size_t line_width = 79;
constexpr std::string_view pictures_folder_option = "--pictures-folder";

std::string usage_text(const ProgramInfo& program) {
    const std::string name(program.name);
    std::string usage = "Usage: " + name;
    if (!program.argument.empty())
        usage += " [" + std::string(pictures_folder_option) + "] [" + std::string(program.argument) + "]";
    usage += "\n       " + name + " --help | --version\n";
    return usage;
}

// A name and its line, as --help lists a key or a setting.
struct Row {
    std::string_view name, line;
};

// The rows under each other: each name, then its line, wrapped at word breaks under itself.
std::string rows_text(const std::vector<Row>& rows) {
    std::size_t name_width = 0;
    for (const Row& row : rows) name_width = std::max(name_width, row.name.size());
    const std::size_t indent = 2 + name_width + 2;
    std::string text;
    for (const Row& row : rows) {
        std::string line = "  " + std::string(row.name);
        line.resize(indent, ' ');
        std::string_view rest = row.line;
        while (!rest.empty()) {
            std::size_t take = rest.size();
            if (line.size() + take > line_width) {
                const std::size_t room = line_width > line.size() ? line_width - line.size() : 0;
                const std::size_t space = rest.rfind(' ', room);
                take = space == std::string_view::npos || space == 0 ? std::min(rest.size(), std::max<std::size_t>(room, 1)) : space;
            }
            line += rest.substr(0, take);
            rest.remove_prefix(take);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            text += line + '\n';
            line.assign(indent, ' ');
        }
    }
    return text;
}

// The keys table's rows ("KEY<TAB>what it does" a line), or that there is none.
std::string keys_text(std::string_view table) {
    if (table.empty()) return "Keys: none; it reads no key.\n";
    std::vector<Row> rows;
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        const std::string_view row = table.substr(0, end);
        const std::size_t tab = std::min(row.find('\t'), row.size());
        rows.push_back({row.substr(0, tab), row.substr(std::min(tab + 1, row.size()))});
        table.remove_prefix(std::min(end + 1, table.size()));
    }
    return "Keys:\n" + rows_text(rows);
}

// The window's own keys, which the program never sees, from the display keys' table.
// The files they name are the program's own ("PROGRAM-NNN.png": "tilepad-NNN.png").
std::string window_keys_text(std::string_view program_name) {
    const std::vector<WindowKeyHelp> keys = window_key_help();
    if (keys.empty()) return {};
    std::vector<std::string> lines;
    for (const WindowKeyHelp& key : keys) {
        std::string line(key.does);
        if (const auto at = line.find("PROGRAM"); at != std::string::npos) line.replace(at, 7, program_name);
        lines.push_back(std::move(line));
    }
    std::vector<Row> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back({keys[i].keys, lines[i]});
    return "In a window, these keys are the window's own:\n" + rows_text(rows);
}

// The option of a program that takes a file.
std::string options_text(const ProgramInfo& program) {
    if (program.argument.empty()) return {};
    const std::string argument(program.argument);
    return "Options:\n" +
           rows_text({{pictures_folder_option,
                       "without a " + argument + ", names typed without a folder are in the user's pictures "
                       "folder (XDG_PICTURES_DIR, else the home folder), as the desktop entry starts it; with a " +
                           argument + ", they are beside it"}});
}

// Every setting a person may give, with its short line.
std::string settings_text() {
    std::vector<Row> rows;
    for (const Setting& setting : machine_settings())
        if (!setting.help.empty()) rows.push_back({setting.name, setting.help});
    return rows_text(rows);
}

int refuse(const ProgramInfo& program, const std::string& problem, std::string& errors) {
    const std::string name(program.name);
    errors += name + ": " + problem + "\n" + usage_text(program) + "Try '" + name + " --help' for more.\n";
    return misused;
}

}  // namespace

std::string version_text(std::string_view program_name) {
    return std::string(program_name) + " (quillwork) " QUILLWORK_VERSION "\n" + std::string(licence_lines);
}

std::string help_text(const ProgramInfo& program) {
    return usage_text(program) + std::string(program.summary) + keys_text(program.keys) + window_keys_text(program.name) +
           std::string(program.window_close) + options_text(program) +
           "Settings of the emulated machine under the program, read at start:\n" + settings_text() + "Manual page: man " +
           std::to_string(program.manual_section) + " " + std::string(program.name) + "\n";
}

CommandLine read_command_line(const ProgramInfo& program, const std::vector<std::string>& arguments, std::string& output,
                              std::string& errors) {
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") {
            output += help_text(program);
            return {.exit_status = 0};
        }
        if (argument == "--version") {
            output += version_text(program.name);
            return {.exit_status = 0};
        }
    }
    CommandLine command_line;
    const std::string wanted(program.argument);
    bool options_ended = false;
    for (const std::string& argument : arguments) {
        if (!options_ended && argument == "--") {
            options_ended = true;
            continue;
        }
        std::string problem;
        const std::string shown = shown_name(argument);
        if (!options_ended && !wanted.empty() && argument == pictures_folder_option)
            command_line.pictures_folder = true;
        else if (!options_ended && argument.size() > 1 && argument.front() == '-')
            problem = "unknown option '" + shown + "'";
        else if (wanted.empty())
            problem = "unexpected argument '" + shown + "'";
        else if (command_line.host_file)
            problem = "one " + wanted + " at a time, not '" + shown + "' too";
        else if (argument.empty())
            problem = "the " + wanted + " is empty";
        else
            command_line.host_file = argument;
        if (!problem.empty()) return {.exit_status = refuse(program, problem, errors)};
    }
    return command_line;
}

}  // namespace quillwork
