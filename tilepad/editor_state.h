// The editor's state and the actions of its command loop. Everything here lives for the whole
// run; the loop in editor.cpp owns the one EditorState and hands it to each action.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tilepad {

// The picture grid: columns 0..86 and rows 0..48 of tool numbers; cell (c, r) belongs to the
// tile at pixel (4c, 4r). Only columns 1..86 and rows 1..48 can be reached by the cursor.
inline constexpr int grid_columns = 87;
inline constexpr int grid_rows = 49;
inline constexpr int word_count = 3;
inline constexpr int prompt_row = 16;  // the prompt line of the save, load and word actions

struct EditorState {
    float current_tool = 1;   // 1..21
    float color_on = 1;       // 1: stamps in white; 0: stamps in black, which erases
    float drawing_on = 1;     // 1: every cursor step stamps the tile it arrives on
    float cursor_x = 160;     // pixel x of the cursor box's top-left corner, 4..344 by 4
    float cursor_y = 100;     // pixel y, 4..192 by 4
    float keep_drawing = 0;   // 1: the next arrow key repeats its step until any key
    std::array<std::array<float, grid_rows>, grid_columns> picture{};  // [column][row], 0 = empty
    std::array<std::string, word_count + 1> picture_words;            // index 1..3
    bool unsaved = false;  // the grid or a word changed since the last save
};

enum class Direction { up, down, left, right };

// One cursor step (or, after K, a run of steps until any key) in a direction.
void move_step(EditorState& editor, Direction direction);

// Redraws the tile under the cursor with the current tool and colour, sets its model pixel and
// records it in the grid.
void stamp_tile(EditorState& editor);

// The model pixel of the tile at pixel (x, y): (552 + x/4, 150 + y/4), in `colour`.
void plot_model_pixel(float x, float y, float colour);

// Writes the words and every stamped tile to a picture file whose name the user types; once
// it is saved, nothing is unsaved.
void save_picture(EditorState& editor);

// Writes the words and every stamped tile to the picture file `name`, as a save does.
void write_picture(const EditorState& editor, const std::string& name);

// Reads a picture file whose name the user types (or that was named from outside: the
// command line, a drop on the window), draws its tiles over the picture and stores its words
// and tiles.
void load_picture(EditorState& editor);

// Asks which word (1 to 3) to change and reads it into its field.
void edit_word(EditorState& editor);

// The form in which a word reaches the picture file: without commas and carriage returns (they
// end a field), leading double quotes (they begin a quoted one) and outer blanks (a reader drops
// them). A word equal to its carried form reads back unchanged.
std::string carried_word(std::string_view word);

// The cursor box around the tile at the cursor, in `colour`.
void draw_cursor_box(const EditorState& editor, float colour);

// The program's main routine: start-up, the command loop, the way out.
void run_editor();

}  // namespace tilepad
