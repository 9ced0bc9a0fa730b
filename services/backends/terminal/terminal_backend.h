// The terminal back-end: the text mode on the terminal the program was started from, and the
// graphics modes there too (sixel, kitty graphics or character cells, as the terminal says it
// can show), or, when the display was found reachable at start, in a window that opens when the
// program switches to one and closes when it comes back to the text mode.
#pragma once

#include <memory>

#include "backend.h"

namespace quillwork {

// Takes over the terminal; throws DisplayUnavailable when standard input and output are not a
// terminal or the terminal is smaller than the 80×25 text screen.
std::unique_ptr<Backend> make_terminal_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
