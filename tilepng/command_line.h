// What the command line asks of tilepng: the picture file, the image to write, the scale and
// whether the model is drawn, or the square the picture is fitted into; or the help, the version, or what is wrong with the arguments.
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
    int fitted_size = 0;       // not 0: the 4:3 picture fitted into a square this many pixels wide
};
struct HelpWanted {};
struct VersionWanted {};
struct UsageError {
    std::string problem;  // one line, without the program's name
};

using CommandLine = std::variant<Request, HelpWanted, VersionWanted, UsageError>;

inline constexpr int largest_scale = 16;
inline constexpr int smallest_fitted_size = 16, largest_fitted_size = 4096;

// Reads the arguments that follow the program's name.
CommandLine read_command_line(const std::vector<std::string>& arguments);

// The one-line synopsis, and the whole --help text (each ends with a line end).
std::string_view usage_line();
std::string help_text();

}  // namespace tilepng
