// The picture as the viewer draws it, step for step: frame, words, then each tile record as it
// is read, with the editor's tile patterns, front to back through the file, so a picture of any
// size takes the memory of a small one. The viewer's closing message is left out: the image is
// the picture. The model is drawn as the editor's load draws it, one lit pixel per record.
#include "picture_drawing.h"

#include <array>
#include <string>

#include "quillwork/files.h"
#include "quillwork/screen.h"
#include "tilepad/tile_patterns.h"

namespace tilepng {

namespace {

constexpr float channel = 1;
constexpr std::array<float, 3> word_rows = {1, 6, 12};  // the viewer's rows, from column 53

void draw_model_frame() {
    quillwork::draw_box(553, 150, 639, 199, 3);
    quillwork::move_cursor(18, 73);
    quillwork::write_text("MODEL");
}

}  // namespace

void draw_picture(std::string_view file_name, bool with_model) {
    quillwork::set_screen_mode(2);
    quillwork::draw_box(3, 3, 349, 197, 1);  // the frame of the editor's drawing area
    if (with_model) draw_model_frame();

    quillwork::open_text_file(file_name, quillwork::FileMode::input, channel);
    for (const float row : word_rows) {
        const std::string word = quillwork::read_item_text(channel);
        quillwork::move_cursor(row, 53);
        quillwork::write_text(word);
    }
    while (!quillwork::end_of_data(channel)) {
        const float tool = quillwork::read_item_number(channel);
        const float x = quillwork::read_item_number(channel);
        const float y = quillwork::read_item_number(channel);
        tilepad::draw_tool_pattern(tool, x, y, 1);
        if (with_model) quillwork::plot_point(552 + x / 4, 150 + y / 4, 1);
    }
    quillwork::close_file(channel);
}

std::string_view cause_of(const quillwork::ServiceError& error) {
    switch (error.number) {
        case 7: return "a field longer than 32 767 bytes";
        case 52: return "not a usable file name";
        case 53: return "no such file";
        case 57: return "the system could not read it";
        case 62: return "the file ends before its three words or inside a tile record";
        case 67: return "too many files open";
        case 75: return "not a regular file, or access refused";
        case 76: return "no such directory";
        default: return "";
    }
}

}  // namespace tilepng
