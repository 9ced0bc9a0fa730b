// The tile picture editor.
#include "editor_state.h"
#include "program_keys.h"
#include "quillwork/program.h"

// Control passes to quillwork::run_program, and what that returns becomes the exit status. The
// editor itself starts in run_editor, which is handed over as the main routine and takes no
// arguments: it learns of a named PICTURE by asking quillwork::file_given, then loads it through
// the same load_picture that the L key uses.
int main(int argc, char** argv) {
    return quillwork::run_program(
        argc, argv,
        {.name = "tilepad",
         .main_routine = tilepad::run_editor,
         .quit_key = "Q",
         .summary = "A tile picture editor: stamps 21 small patterns into tiles of 4x4 pixels in a\n"
                    "framed drawing area of the 640x200 screen, and saves and loads pictures as\n"
                    "plain text files. With PICTURE it starts with that picture file loaded. The\n"
                    "keys below stand at the right of its screen too.\n",
         .keys = program_keys,
         .argument = "PICTURE",
         .window_close = "Closing the window with changes not saved keeps the picture in a new\n"
                         "rescue-NNN.tpd beside PICTURE (else in the folder it works in), says where on\n"
                         "standard error and in a desktop notification, and names it again at the next\n"
                         "start of tilepad.\n"});
}
