// A program's command line, read before its machine starts: --help, --version, the one
// argument a program may take, or a mistake.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quillwork/program.h"

namespace quillwork {

struct CommandLine {
    std::optional<int> exit_status = {};     // set: help, version or usage is printed; end with this
    // The program's argument, a file named by its host path exactly as given, if there is one.
    std::optional<std::string> host_file = {};
    // --pictures-folder (its desktop entry's start): without a file given, a name typed without
    // a folder is in the user's pictures folder. Only a program that takes a file has it.
    bool pictures_folder = false;
};

// Reads the arguments after the program's name; adds the help or the version to `output` and
// a mistake with the usage to `errors` (exit status 2), the texts for standard output and error.
CommandLine read_command_line(const ProgramInfo& program, const std::vector<std::string>& arguments, std::string& output,
                              std::string& errors);

// The whole --help text, each line ending with a line end.
std::string help_text(const ProgramInfo& program);

}  // namespace quillwork
