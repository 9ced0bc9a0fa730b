// The tile picture editor.
#include "editor_state.h"
#include "quillwork/program.h"

int main(int argc, char** argv) {
    return quillwork::run_program(
        argc, argv,
        {.name = "tilepad",
         .main_routine = tilepad::run_editor,
         .quit_key = "Q",
         .summary = "A tile picture editor: stamps 21 small patterns into tiles of 4x4 pixels in a framed\n"
                    "drawing area of the 640x200 screen, and saves and loads pictures as plain text files.\n"
                    "With PICTURE it starts with that picture file loaded.\n",
         .keys = "Keys: listed at the right of its screen (arrows move, Space the pen, Tab the colour,\n"
                 "+ and - the tool, K runs on, C clears, S saves, L loads, W a word, Q quits).\n",
         .argument = "PICTURE"});
}
