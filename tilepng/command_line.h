// What the command line asks of tilepng: the picture file, the image to write, the scale and
// whether the model is drawn; or the help, the version, or what is wrong with the arguments.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tilepng {

struct Request {
    std::string picture_path;  // the picture file, as given
    std::string image_path;    // the PNG to write, as given
    int scale = 1;             // image pixels per screen pixel, across and down: 1 to 16
    bool with_model = false;   // the editor's model box too
    bool monitor_shape = false;  // the old monitor's 4:3 (640x480 times the scale), not square pixels
};
struct HelpWanted {};
struct VersionWanted {};
struct UsageError {
    std::string problem;  // one line, without the program's name
};

using CommandLine = std::variant<Request, HelpWanted, VersionWanted, UsageError>;

inline constexpr int largest_scale = 16;

// Reads the arguments that follow the program's name.
CommandLine read_command_line(const std::vector<std::string>& arguments);

// The one-line synopsis, and the whole --help text (each ends with a line end).
std::string_view usage_line();
std::string help_text();

}  // namespace tilepng
