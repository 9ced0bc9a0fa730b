// Drawing a picture file as the viewer shows it, inside an offscreen machine's draw.
#pragma once

#include <string_view>

#include "quillwork/program.h"

namespace tilepng {

// Sets the 640×200 screen and draws the picture file `file_name` (the machine's name for it,
// bound to its host path by OffscreenMachine::name_host_file) on it: the frame of the drawing area
// (3, 3)-(349, 197), the three words from column 53 of text rows 1, 6 and 12, and every tile
// record in white; with `with_model`, also the editor's model box
// (553, 150)-(639, 199) under MODEL with a pixel at (552 + x/4, 150 + y/4) for each record.
// The file is read with the services' reading rules; a file that cannot be read raises the
// service error (53 no such file, 62 cut short, ...), and what was drawn before it stays.
void draw_picture(std::string_view file_name, bool with_model);

// What a service error of draw_picture means for a picture file, in a few words
// ("no such file"); empty for a number that reading a file does not raise.
std::string_view cause_of(const quillwork::ServiceError& error);

}  // namespace tilepng
