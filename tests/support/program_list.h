// The build's program list, BUILD/programs.tsv (written by cmake/QuillworkProgram.cmake), as the
// tests that go over every program read it: a program added to the build is in each of them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quillwork::testing {

struct ListedProgram {
    std::string name;  // "tilepad"
    // Its keys table's rows, KEY and what it does, as the table has them; none for a program
    // that reads no key.
    std::vector<std::pair<std::string, std::string>> keys;
};

// The programs of the machine (not the tools beside it), in the list's order; throws
// std::runtime_error when the list cannot be read.
std::vector<ListedProgram> programs_of_the_build();

// Their names alone.
std::vector<std::string> program_names_of_the_build();

}  // namespace quillwork::testing
