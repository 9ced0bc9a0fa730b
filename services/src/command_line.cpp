// The command line every program of the suite shares: --help (what it does, its keys, the
// machine's settings, the manual page), --version (the suite's version from the build), the one
// argument a program may take (a file, by its host path whatever its characters), and any other
// argument refused with the usage (exit status 2).
// --help and --version win over anything else before "--", which ends the options.
#include "command_line.h"

#include <algorithm>
#include <vector>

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

std::string usage_text(const ProgramInfo& program) {
    const std::string name(program.name);
    std::string usage = "Usage: " + name;
    if (!program.argument.empty()) usage += " [" + std::string(program.argument) + "]";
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
    return usage_text(program) + std::string(program.summary) + keys_text(program.keys) +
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
        if (!options_ended && argument.size() > 1 && argument.front() == '-')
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
