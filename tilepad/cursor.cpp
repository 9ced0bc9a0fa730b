// Cursor steps over the drawing area and the stamp of the tile the cursor arrives on. After K
// an arrow key keeps stepping until any key is pressed; every step takes one waiting key, so
// keys typed ahead of a step are dropped and the key that stops a run has no other effect.
#include <string>

#include "editor_state.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/pointer.h"
#include "quillwork/screen.h"
#include "tilepad/tile_patterns.h"

namespace tilepad {

namespace {

// The cursor box spans x..x+4, y..y+4 inside the frame (3, 3)-(349, 197), so the corner runs
// over 4..344 and 4..192; a step onto the value just past an edge is taken back.
void step_cursor(EditorState& editor, Direction direction) {
    switch (direction) {
        case Direction::up:
            editor.cursor_y -= 4;
            if (editor.cursor_y == 0) editor.cursor_y = 4;
            break;
        case Direction::down:
            editor.cursor_y += 4;
            if (editor.cursor_y == 196) editor.cursor_y = 192;
            break;
        case Direction::left:
            editor.cursor_x -= 4;
            if (editor.cursor_x == 0) editor.cursor_x = 4;
            break;
        case Direction::right:
            editor.cursor_x += 4;
            if (editor.cursor_x == 348) editor.cursor_x = 344;
            break;
    }
}

}  // namespace

void move_step(EditorState& editor, Direction direction) {
    do {
        const std::string step_key = quillwork::read_key();
        draw_cursor_box(editor, 0);
        step_cursor(editor, direction);
        quillwork::set_pointer_cursor(editor.cursor_x, editor.cursor_y);
        draw_cursor_box(editor, 3);
        if (!step_key.empty()) editor.keep_drawing = 0;
        if (editor.drawing_on == 1) stamp_tile(editor);
    } while (editor.keep_drawing == 1);
}

void stamp_tile(EditorState& editor) {
    const float x = editor.cursor_x;
    const float y = editor.cursor_y;
    quillwork::fill_box(x + 1, y + 1, x + 3, y + 3, 0);
    draw_tool_pattern(editor.current_tool, x, y, editor.color_on);
    plot_model_pixel(x, y, editor.color_on);
    auto& cell = editor.picture[static_cast<std::size_t>(quillwork::whole_number(x / 4))]
                               [static_cast<std::size_t>(quillwork::whole_number(y / 4))];
    const float tool = editor.color_on == 0 ? 0 : editor.current_tool;
    if (cell != tool) editor.unsaved = true;
    cell = tool;
}

void plot_model_pixel(float x, float y, float colour) { quillwork::plot_point(552 + x / 4, 150 + y / 4, colour); }

}  // namespace tilepad
