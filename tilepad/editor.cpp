// The editor's spine: start-up with the help text and frames, the command loop that rewrites
// the status fields and hands each key to its action, and the way back to the text screen.
// The loop never waits: it polls the keyboard, and the machine's clock sets its pace.
#include <array>
#include <string_view>

#include "editor_state.h"
#include "quillwork/keyboard.h"
#include "quillwork/pointer.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "tilepad/tile_patterns.h"

#ifndef TILEPAD_AUTHOR_NOTICE
#error "TILEPAD_AUTHOR_NOTICE is set by the build"
#endif

namespace tilepad {

namespace {

using quillwork::LineEnd;
using quillwork::move_cursor;
using quillwork::write_text;

// The TOOL field's texts. Each is at least as long as its neighbours' visible part (21 and 1
// are neighbours), so stepping through them never leaves stray characters behind.
constexpr std::array<std::string_view, 22> tool_names = {
    "",
    "1. EMPTY BOX     ",
    "2. FULL BOX ",
    "3. X LINES     ",
    "4. LEFT-TOP DOT   ",
    "5. LEFT-MIDDLE DOT",
    "6. LEFT-BOTTOM DOT",
    "7. MIDDLE-TOP DOT ",
    "8. CENTER DOT       ",
    "9. MIDDLE-BOTTOM DOT",
    "10. RIGHT-TOP DOT    ",
    "11. RIGHT-MIDDLE DOT",
    "12. RIGHT-BOTTOM DOT",
    "13. \\ LINE          ",
    "14. / LINE  ",
    "15. TOP LINE   ",
    "16. BOTTOM LINE",
    "17. LEFT LINE  ",
    "18. RIGHT LINE    ",
    // Tool 19 draws the vertical middle line and 20 the horizontal one, the other way round
    // from these names: saved pictures hold the numbers, so names and patterns both stay.
    "19. MIDDLE LINE(H)",
    "20. MIDDLE LINE(V)",
    "21. + LINE        ",
};

void write_at(float row, float column, std::string_view text) {
    move_cursor(row, column);
    write_text(text);
}

// A help line of the form PRESS "C" TO CLEAR SCREEN, written in its pieces.
void write_key_help(float row, std::string_view letter, std::string_view rest) {
    move_cursor(row, 45);
    write_text("PRESS ", LineEnd::no);
    write_text("\"", LineEnd::no);
    write_text(letter, LineEnd::no);
    write_text("\"", LineEnd::no);
    write_text(rest);
}

void write_help_text() {
    write_at(1, 45, TILEPAD_AUTHOR_NOTICE);
    write_at(2, 50, "USE ARROW KEYS TO MOVE");
    write_at(3, 45, "PRESS <TAB> TO TURN COLOR ON AND OFF");
    write_at(4, 45, "COLOR:");
    write_key_help(5, "C", " TO CLEAR SCREEN");
    write_key_help(6, "K", " THEN AN ARROW KEY");
    write_at(7, 45, "TO KEEP DRAWING IN ONE DIRECTION");
    write_at(8, 45, "PRESS ANY KEY TO STOP DRAWING");
    write_at(9, 45, "STRAIGHT");
    write_at(10, 45, "PRESS <SPACEBAR> TO TURN ON AND");
    write_at(11, 45, "OFF DRAWING");
    write_at(12, 45, "DRAW:");
    write_at(13, 45, "PRESS '+' OR '-' TO CHANGE DRAWING");
    write_at(14, 45, "TOOLS");
    write_at(15, 45, "TOOL:");
    write_key_help(17, "S", " TO SAVE PICTURE");
    write_key_help(18, "L", " TO LOAD PICTURE");
    write_key_help(19, "Q", " TO END");
    write_at(18, 73, "MODEL");
    write_at(20, 45, "PRESS 'W' TO CHANGE WORD");
    write_at(21, 45, "WORD #1:");
    write_at(22, 45, "WORD #2:");
    write_at(23, 45, "WORD #3:");
}

void start_up(const EditorState& editor) {
    quillwork::clear_screen();
    quillwork::set_screen_mode(2);
    quillwork::clear_screen();
    write_help_text();
    quillwork::draw_box(3, 3, 349, 197, 3);      // the drawing area
    quillwork::draw_box(553, 150, 639, 199, 3);  // the model
    draw_cursor_box(editor, 3);
    // The reachable tiles, 86 × 48 of 4 × 4 pixels from (4, 4): a click or a drag there walks
    // the cursor with arrow keys.
    quillwork::set_pointer_grid(4, 4, 4, 4, 86, 48);
    quillwork::set_pointer_cursor(editor.cursor_x, editor.cursor_y);
}

void write_status_fields(const EditorState& editor) {
    write_at(4, 52, editor.color_on == 1 ? "WHITE" : "BLACK");
    write_at(12, 51, editor.drawing_on == 1 ? "ON " : "OFF");
    write_at(15, 51, tool_names[static_cast<std::size_t>(editor.current_tool)]);
    quillwork::set_pointer_pen(editor.drawing_on);  // a tap on the grid draws only while it is on
}

float toggled(float flag) { return flag == 0 ? 1 : 0; }

// Blanks the drawing area and the model; the grid keeps every tile, so a save still has them.
void clear_picture(const EditorState& editor) {
    quillwork::fill_box(4, 4, 348, 196, 0);
    draw_cursor_box(editor, 1);
    quillwork::fill_box(554, 151, 638, 198, 0);
}

void change_tool(EditorState& editor, float change) {
    editor.current_tool += change;
    if (editor.current_tool == 0) editor.current_tool = tool_count;
    if (editor.current_tool == tool_count + 1) editor.current_tool = 1;
}

bool is_letter(const std::string& key, char upper) {
    return key.size() == 1 && (key[0] == upper || key[0] == upper - 'A' + 'a');
}

// Carries out the key's action; false when the key ends the editor.
bool carry_out(EditorState& editor, const std::string& key) {
    using quillwork::extended_key;
    if (key == extended_key(quillwork::scan_up)) move_step(editor, Direction::up);
    else if (key == extended_key(quillwork::scan_down)) move_step(editor, Direction::down);
    else if (key == extended_key(quillwork::scan_left)) move_step(editor, Direction::left);
    else if (key == extended_key(quillwork::scan_right)) move_step(editor, Direction::right);
    else if (key == " ") editor.drawing_on = toggled(editor.drawing_on);
    else if (is_letter(key, 'C')) clear_picture(editor);
    else if (key == "+") change_tool(editor, 1);
    else if (key == "-") change_tool(editor, -1);
    else if (is_letter(key, 'K')) editor.keep_drawing = 1;
    else if (is_letter(key, 'Q')) return false;
    else if (is_letter(key, 'S')) save_picture(editor);
    else if (is_letter(key, 'L')) load_picture(editor);
    else if (is_letter(key, 'W')) edit_word(editor);
    else if (key == "\t") editor.color_on = toggled(editor.color_on);
    return true;
}

}  // namespace

void draw_cursor_box(const EditorState& editor, float colour) {
    quillwork::draw_box(editor.cursor_x, editor.cursor_y, editor.cursor_x + 4, editor.cursor_y + 4, colour);
}

void run_editor() {
    EditorState editor;
    // A lost display (an ssh -X session dropping) loses no drawing, nor does a window closed
    // with changes unsaved: the picture goes to a picture file.
    quillwork::keep_unsaved_work(
        "the picture", "tpd", [&editor](const std::string& name) { write_picture(editor, name); },
        [&editor] { return editor.unsaved; });
    start_up(editor);
    if (quillwork::file_given()) load_picture(editor);  // `tilepad FILE`: loaded as L would
    do {
        write_status_fields(editor);
        if (quillwork::take_dropped_file()) load_picture(editor);
    } while (carry_out(editor, quillwork::read_key()));

    quillwork::set_screen_mode(0, 0);  // the 80-column text screen, colour off
    quillwork::set_text_width(80);
    quillwork::end_program();
}

}  // namespace tilepad
