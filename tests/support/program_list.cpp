/*
 * Reads the build's tab-separated program list and, for each row of kind "program" that names one,
 * its keys table. The list is looked for under QUILLWORK_PROGRAM_DIR and the keys tables under
 * QUILLWORK_SOURCE_DIR. A file that does not open or a malformed row throws, so a test cannot go
 * over a shortened list unnoticed. Nothing is cached: each call reads the files again.
 */
#include "program_list.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillwork::testing {

namespace {

// A trailing tab adds no empty field, since getline finds nothing after it: "a<TAB>b<TAB>" gives
// two fields. A list row with an empty last field therefore fails the count of six.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    return fields;
}

// The rows of a keys table, KEY<TAB>what it does a line.
std::vector<std::pair<std::string, std::string>> keys_in(const std::string& table) {
    std::ifstream in(std::string(QUILLWORK_SOURCE_DIR) + "/" + table);
    if (!in) throw std::runtime_error("cannot read the keys table " + table);
    std::vector<std::pair<std::string, std::string>> keys;
    for (std::string line; std::getline(in, line);) {
        // Only the first tab splits the row; later ones stay in the description.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error(table + ": no tab in \"" + line + "\"");
        keys.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return keys;
}

}  // namespace

std::vector<ListedProgram> programs_of_the_build() {
    const std::string path = std::string(QUILLWORK_PROGRAM_DIR) + "/programs.tsv";
    std::ifstream list(path);
    if (!list) throw std::runtime_error("cannot read the build's program list " + path);
    std::vector<ListedProgram> programs;
    for (std::string line; std::getline(list, line);) {
        if (line.starts_with("#")) continue;
        // name, kind, manual page, type of the files it opens, keys table, summary
        const std::vector<std::string> fields = fields_of(line);
        if (fields.size() != 6) throw std::runtime_error(path + ": not a row of six fields: " + line);
        // The field count is checked before the kind, so a malformed row of another kind throws
        // too.
        if (fields[1] != "program") continue;
        ListedProgram& program = programs.emplace_back(ListedProgram{fields[0], {}});
        if (fields[4] != "-") program.keys = keys_in(fields[4]);
    }
    // Without this, a loop over the programs would pass having tested nothing.
    if (programs.empty()) throw std::runtime_error(path + " lists no program");
    return programs;
}

std::vector<std::string> program_names_of_the_build() {
    std::vector<std::string> names;
    for (const ListedProgram& program : programs_of_the_build()) names.push_back(program.name);
    return names;
}

}  // namespace quillwork::testing
