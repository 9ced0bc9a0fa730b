// tilepng: draws a picture file saved by tilepad as a PNG image, as tileview shows it.
// It draws on an offscreen machine, with no display and no keys: the same tile patterns,
// reading rules and screen as the viewer, so the image is the viewer's picture pixel for pixel.
// Exit status: 0 written, 1 the picture could not be read or the image not written, 2 usage.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>

#include "command_line.h"
#include "image_file.h"
#include "links/link.h"
#include "picture_drawing.h"
#include "quillwork/offscreen.h"
#include "quillwork/program.h"
#include "quillwork/shown_name.h"

namespace {

constexpr int written = 0, failed = 1, misused = 2;

int report(const std::string& name, std::string_view problem) {
    std::cerr << "tilepng: " << quillwork::shown_name(name) << ": " << problem << '\n';
    return failed;
}

int report_misuse(std::string_view problem) {
    std::cerr << "tilepng: " << problem << '\n' << tilepng::usage_line() << "Try 'tilepng --help' for more.\n";
    return misused;
}

int export_picture(const tilepng::Request& request) {
    std::error_code ignored;
    if (std::filesystem::equivalent(request.picture_path, request.image_path, ignored))
        return report_misuse("the image '" + quillwork::shown_name(request.image_path) + "' would replace the picture file itself");

    quillwork::OffscreenMachine machine("tilepng");
    // The picture is opened by its host path as given, whatever its characters, as the
    // programs open a file named on their command line; a picture link's picture is read
    // from the link, and kept in no file.
    std::string file_name;
    if (links::is_link(request.picture_path)) {
        links::PictureReading reading = links::read_picture_link(request.picture_path);
        if (!reading) return report(request.picture_path, reading.sentence);
        file_name = machine.name_given_text("picture link", std::move(reading.picture));
    } else {
        file_name = machine.name_host_file(request.picture_path);
    }
    if (const auto error = machine.draw([&] { tilepng::draw_picture(file_name, request.with_model); })) {
        const std::string_view cause = tilepng::cause_of(*error);
        return report(request.picture_path, error->message() + (cause.empty() ? "" : " (" + std::string(cause) + ")"));
    }
    const auto shape = request.monitor_shape ? quillwork::PixelShape::monitor : quillwork::PixelShape::square;
    if (const auto problem = tilepng::write_image(request.image_path, machine, request.scale, shape, request.fitted_size))
        return report(request.image_path, "cannot write the image: " + *problem);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // an image past the file size limit is a failed write, not a crash
    const tilepng::CommandLine command_line = tilepng::read_command_line({argv + 1, argv + argc});
    if (std::holds_alternative<tilepng::HelpWanted>(command_line)) {
        std::cout << tilepng::help_text();
        return written;
    }
    if (std::holds_alternative<tilepng::VersionWanted>(command_line)) {
        std::cout << quillwork::version_text("tilepng");
        return written;
    }
    if (const auto* usage = std::get_if<tilepng::UsageError>(&command_line)) return report_misuse(usage->problem);
    return export_picture(std::get<tilepng::Request>(command_line));
}
