// The tile picture editor.
#include "editor_state.h"
#include "quillwork/program.h"

int main() { return quillwork::run_program("tilepad", tilepad::run_editor, "Q"); }
