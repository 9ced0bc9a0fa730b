// The picture viewer: asks for a picture file, frames the drawing area, shows the three words
// and draws every tile record as it is read, then waits for any key. The file is read front to
// back one field at a time, so a picture of any size takes no more memory than a small one.
// A missing or damaged file ends the viewer with the services' error report. `tileview FILE`
// shows FILE without asking: the services answer the name's line input with it; a file
// dropped on the window while a picture is shown is shown in its place the same way.
// `tileview LINK` shows the picture a picture link carries, as a file that holds it would be.
#include <array>
#include <optional>
#include <string>

#include "links/link.h"
#include "program_keys.h"
#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "tilepad/tile_patterns.h"

namespace {

using quillwork::move_cursor;
using quillwork::write_text;

constexpr float channel = 1;
constexpr std::array<float, 3> word_rows = {1, 6, 12};

void show_picture() {
    const std::string name = quillwork::read_line_text("Load...Name: ");
    quillwork::clear_screen();
    quillwork::draw_box(3, 3, 349, 197, 1);  // where the editor's drawing area is

    quillwork::open_text_file(name, quillwork::FileMode::input, channel);
    std::array<std::string, 3> words;
    for (std::string& word : words) word = quillwork::read_item_text(channel);
    for (std::size_t n = 0; n < words.size(); ++n) {
        move_cursor(word_rows[n], 53);
        write_text(words[n]);
    }
    while (!quillwork::end_of_data(channel)) {
        const float tool = quillwork::read_item_number(channel);
        const float x = quillwork::read_item_number(channel);
        const float y = quillwork::read_item_number(channel);
        tilepad::draw_tool_pattern(tool, x, y, 1);
    }
    quillwork::close_file(channel);
    quillwork::name_document(name);

    move_cursor(23, 45);
    write_text("PRESS ANY KEY TO END");
}

void run_viewer() {
    quillwork::clear_screen();
    quillwork::set_screen_mode(2);
    show_picture();
    while (quillwork::read_key().empty()) {
        if (!quillwork::take_dropped_file()) continue;
        quillwork::clear_screen();
        show_picture();
    }
    quillwork::end_program();
}

// A picture link named in place of a file: its picture, read from the link and kept in no file.
std::optional<quillwork::ProgramInfo::GivenText> picture_of_link(const std::string& argument) {
    if (!links::is_link(argument)) return std::nullopt;
    links::PictureReading reading = links::read_picture_link(argument);
    if (!reading) return quillwork::ProgramInfo::GivenText{{}, {}, std::move(reading.sentence)};
    return quillwork::ProgramInfo::GivenText{"picture link", std::move(reading.picture), {}};
}

}  // namespace

int main(int argc, char** argv) {
    return quillwork::run_program(argc, argv,
                                  {.name = "tileview",
                                   .main_routine = run_viewer,
                                   .summary = "Shows a picture file saved by tilepad: its frame, its three words and\n"
                                              "every tile. Without PICTURE it asks for the file's name; with it, it\n"
                                              "shows that file. PICTURE may also be a picture link, whose picture\n"
                                              "is read from the link and kept in no file.\n",
                                   .keys = program_keys,
                                   .argument = "PICTURE",
                                   .given_text = picture_of_link});
}
