// Saving and loading the picture file: the three words and one record (tool, x, y) per stamped
// tile, all fields ending in a comma, no line end. A save or load that fails shows the error on
// the prompt line and leaves the editor running; what a load read before the failure stays.
#include <optional>
#include <string>

#include "editor_state.h"
#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "tilepad/tile_patterns.h"

namespace tilepad {

namespace {

using quillwork::move_cursor;
using quillwork::write_text;

constexpr float channel = 1;
constexpr std::string_view prompt_blanks = "                         ";  // columns 55 to 79

std::string ask_file_name(std::string_view prompt) {
    move_cursor(prompt_row, 55);
    const std::string name = quillwork::read_line_text(prompt);
    move_cursor(prompt_row, 55);
    write_text(prompt_blanks);
    return name;
}

void show_file_error(const quillwork::ServiceError& error) {
    move_cursor(prompt_row, 55);
    write_text(error.message());
}

void write_tile_record(const EditorState& editor, int column, int row) {
    quillwork::write_item(channel, editor.picture[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]);
    quillwork::write_item(channel, ",");
    quillwork::write_item(channel, static_cast<float>(4 * column));
    quillwork::write_item(channel, ",");
    quillwork::write_item(channel, static_cast<float>(4 * row));
    quillwork::write_item(channel, ",");
}

void write_picture_file(const EditorState& editor, const std::string& name) {
    quillwork::open_text_file(name, quillwork::FileMode::output, channel);
    for (int n = 1; n <= word_count; ++n) {
        quillwork::write_item(channel, carried_word(editor.picture_words[static_cast<std::size_t>(n)]));
        quillwork::write_item(channel, ",");
    }
    for (int column = 1; column < grid_columns; ++column)
        for (int row = 1; row < grid_rows; ++row)
            if (editor.picture[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] > 0)
                write_tile_record(editor, column, row);
    quillwork::close_file(channel);
}

// The grid cell of a record at pixel (x, y): the whole numbers nearest (x + 1)/4 and (y + 1)/4.
// None for a position that is negative, not whole, or off the grid: such a record is drawn
// (clipped) and lights its model pixel, but is never stored.
std::optional<std::pair<std::size_t, std::size_t>> grid_cell_of(float x, float y) {
    const auto is_whole_and_not_negative = [](float v) { return v >= 0 && v == quillwork::floor(v); };
    if (!is_whole_and_not_negative(x) || !is_whole_and_not_negative(y)) return std::nullopt;
    const int column = quillwork::whole_number((x + 1) / 4);
    const int row = quillwork::whole_number((y + 1) / 4);
    if (column >= grid_columns || row >= grid_rows) return std::nullopt;
    return std::pair{static_cast<std::size_t>(column), static_cast<std::size_t>(row)};
}

// Each word is stored and shown as soon as it is read, and each record applied as soon as it
// is complete, so a file cut short leaves the editor holding exactly what the screen shows.
void read_picture_file(EditorState& editor, const std::string& name) {
    quillwork::open_text_file(name, quillwork::FileMode::input, channel);
    for (int n = 1; n <= word_count; ++n) {
        std::string& word = editor.picture_words[static_cast<std::size_t>(n)];
        word = quillwork::read_item_text(channel);
        move_cursor(20 + n, 53);
        write_text(word);
    }
    while (!quillwork::end_of_data(channel)) {
        const float tool = quillwork::read_item_number(channel);
        const float x = quillwork::read_item_number(channel);
        const float y = quillwork::read_item_number(channel);
        draw_tool_pattern(tool, x, y, 1);
        plot_model_pixel(x, y, 1);
        if (const auto cell = grid_cell_of(x, y)) editor.picture[cell->first][cell->second] = tool;
    }
    quillwork::close_file(channel);
}

}  // namespace

void write_picture(const EditorState& editor, const std::string& name) { write_picture_file(editor, name); }

void save_picture(EditorState& editor) {
    draw_cursor_box(editor, 0);
    const std::string name = ask_file_name("Save...Name: ");
    move_cursor(prompt_row, 55);
    write_text("Saving.....");
    const auto error = quillwork::catch_service_error([&] { write_picture_file(editor, name); });
    move_cursor(prompt_row, 55);
    write_text(prompt_blanks);
    if (error) {
        show_file_error(*error);
    } else {
        editor.unsaved = false;
        quillwork::name_document(name);
    }
    draw_cursor_box(editor, 1);
}

void load_picture(EditorState& editor) {
    const std::string name = ask_file_name("Load...Name: ");
    const auto error = quillwork::catch_service_error([&] { read_picture_file(editor, name); });
    if (!error) {
        quillwork::name_document(name);
        return;
    }
    show_file_error(*error);
    draw_cursor_box(editor, 1);  // records drawn off the grid may have crossed it
}

}  // namespace tilepad
