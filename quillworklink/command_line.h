// What the command line asks of quillworklink: a link read (its script, its picture), a link
// made (of a picture file, of a key script), the help or the version, or what is wrong.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillworklink {

struct ReadScript {
    std::string link;
};
struct ReadPicture {
    std::string link;
};
struct MakePicture {
    std::string picture_path;
    std::string site;  // empty: the fragment alone
};
struct MakeRun {
    std::string program;
    std::string script_path;
    std::string site;
};
struct HelpWanted {};
struct VersionWanted {};
struct UsageError {
    std::string problem;  // one line, without the tool's name
};

using CommandLine = std::variant<ReadScript, ReadPicture, MakePicture, MakeRun, HelpWanted, VersionWanted, UsageError>;

CommandLine read_command_line(const std::vector<std::string>& arguments);

// The synopsis and the whole --help text (each ends with a line end).
std::string_view usage_lines();
std::string help_text();

}  // namespace quillworklink
