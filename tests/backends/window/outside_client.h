// What another client of the X server does to a window of ours (xdotool windowclose, a file
// manager's drag and drop), kept apart from the tests since Xlib's macros clash with the test
// framework's names.
#pragma once

#include <string>

namespace quillwork::testing {

// X DestroyWindow on `window` from a connection of its own to `display` (":N"); false when the
// display cannot be reached.
bool destroy_window_from_outside(const std::string& display, unsigned long window);

// Drags the file `path` onto the middle of `window` and drops it there, as a file manager does;
// true once the window said it took the drop.
bool drop_file_from_outside(const std::string& display, unsigned long window, const std::string& path);

}  // namespace quillwork::testing
