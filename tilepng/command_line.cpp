// Reading tilepng's arguments: one picture file, -o/--output IMAGE, --scale N or --size N, --model,
// --aspect, and
// -h/--help and --version, which win over anything else. "--" ends the options, so a picture
// whose name begins with "-" can be named. A repeated option keeps its last value. Arguments
// quoted in a problem are shown as the services show every name, so the problem stays one line
// of plain characters.
#include "command_line.h"

#include <optional>

#include "quillwork/shown_name.h"

namespace tilepng {

namespace {

std::string quoted(std::string_view argument) { return "'" + quillwork::shown_name(argument) + "'"; }

// A whole number from `least` to `most` (at most 4 digits) written with digits only.
std::optional<int> number_from(std::string_view text, int least, int most) {
    // The length is checked before any arithmetic, so the number stays at or below 9999 and cannot
    // overflow. Leading zeros count towards the four: "0016" gives 16, "00016" is refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        // For "16" the number goes 0, 1, then 1 * 10 + 6 = 16.
        number = number * 10 + (digit - '0');
    }
    if (number < least || number > most) return std::nullopt;
    return number;
}

}  // namespace

std::string_view usage_line() { return "Usage: tilepng PICTURE -o IMAGE.png [--scale N | --size N] [--model] [--aspect]\n"; }

std::string help_text() {
    // The copy into a std::string lets the text be appended to the view. The limits stand here as
    // plain digits, as they do in the messages of read_command_line, so a changed limit in
    // command_line.h has to be changed in those places too.
    return std::string(usage_line()) +
           "Draws a picture file saved by tilepad as a PNG image, as tileview shows\n"
           "it: the frame of the drawing area, the three words at the right and every\n"
           "tile, white on black, 640x200 pixels. PICTURE may be a picture link\n"
           "(https://.../tileview.html#p1....), whose picture is kept in no file.\n"
           "\n"
           "  -o, --output IMAGE  the PNG file to write; an older file of that name is\n"
           "                      replaced only once the new image is complete\n"
           "  --scale N           each screen pixel as N x N image pixels, 1 to 16\n"
           "                      (default 1)\n"
           "  --model             also the editor's model box: one pixel a tile\n"
           "  --aspect            the old monitor's 4:3 shape, as the window shows it:\n"
           "                      640x480 times the scale\n"
           "  --size N            the 4:3 picture fitted into N x N pixels (16 to\n"
           "                      4096): N wide, 3/4 N tall, averaged down as a\n"
           "                      thumbnail or spread up\n"
           "  -h, --help          this text\n"
           "  --version           the version and the licence\n"
           "\n"
           "Exit status: 0 the image is written; 1 the picture file could not be read\n"
           "or the image not written (standard error says why); 2 a mistake in the\n"
           "arguments.\n"
           "Manual page: man 1 tilepng\n";
}

// Works in two passes: the first looks only for a wish for help or version, the second fills the
// request and stops at the first mistake. Rules that concern several arguments wait until the
// second pass is over.
CommandLine read_command_line(const std::vector<std::string>& arguments) {
    // This pass does not know which arguments are values, so "-o --help" gives the help, not an
    // image of that name. Of -h and --version, the one that comes first decides.
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "-h" || argument == "--help") return HelpWanted{};
        if (argument == "--version") return VersionWanted{};
    }
    Request request;
    // An optional tells a name that was not given from one given as empty; the checks after the
    // loop report the two differently for the picture.
    std::optional<std::string> picture;
    std::optional<std::string> image;
    bool options_ended = false;
    bool scale_given = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // Moves `at` onto the value, so the loop's own step then passes it. Whatever follows is
        // taken, even "--model" after -o. `argument` still refers to the option itself, which the
        // message for a missing image name relies on.
        const auto next_argument = [&]() -> std::optional<std::string> {
            if (at + 1 < arguments.size()) return arguments[++at];
            return std::nullopt;
        };
        // A lone "-" and an empty argument both count as picture names; the empty one is refused
        // after the loop. Once the options have ended, a second "--" is a name as well.
        if (options_ended || argument == "-" || !argument.starts_with("-")) {
            if (picture) return UsageError{"one picture file at a time: " + quoted(*picture) + " and " + quoted(argument)};
            picture = argument;
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-o" || argument == "--output") {
            image = next_argument();
            if (!image) return UsageError{argument + " needs the name of the image to write"};
        } else if (argument.starts_with("--output=")) {
            image = argument.substr(9);
        } else if (argument == "--scale" || argument.starts_with("--scale=")) {
            // Only the form with a separate value steps forward. "--scale=4" leaves "4", and
            // "--scale=" leaves an empty text that number_from refuses.
            const std::optional<std::string> text = argument == "--scale" ? next_argument() : argument.substr(8);
            if (!text) return UsageError{"--scale needs a number from 1 to 16"};
            const auto scale = number_from(*text, 1, largest_scale);
            if (!scale) return UsageError{"--scale takes a whole number from 1 to 16, not " + quoted(*text)};
            request.scale = *scale;
            // Needed because "--scale 1" leaves the request looking just like the default.
            scale_given = true;
        } else if (argument == "--size" || argument.starts_with("--size=")) {
            const std::optional<std::string> text = argument == "--size" ? next_argument() : argument.substr(7);
            if (!text) return UsageError{"--size needs a number from 16 to 4096"};
            const auto size = number_from(*text, smallest_fitted_size, largest_fitted_size);
            if (!size) return UsageError{"--size takes a whole number from 16 to 4096, not " + quoted(*text)};
            // The smallest accepted size is 16, so 0 can go on meaning that no size was given.
            request.fitted_size = *size;
        } else if (argument == "--model") {
            request.with_model = true;
        } else if (argument == "--aspect") {
            request.monitor_shape = true;
        } else {
            return UsageError{"unknown option " + quoted(argument)};
        }
    }
    // Tested after the loop, so the pair is caught in either order.
    if (scale_given && request.fitted_size != 0) return UsageError{"--scale and --size each give the size: one of them"};
    if (!picture) return UsageError{"no picture file named"};
    if (!image || image->empty()) return UsageError{"no image named: give -o IMAGE.png"};
    if (picture->empty()) return UsageError{"the picture file's name is empty"};
    // Both optionals are known to hold a name that is not empty here; the checks above must stay
    // ahead of these lines.
    request.picture_path = *picture;
    request.image_path = *image;
    return request;
}

}  // namespace tilepng
