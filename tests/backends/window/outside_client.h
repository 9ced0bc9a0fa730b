// What another client of the X server does to a window of ours (xdotool windowclose), kept
// apart from the tests since Xlib's macros clash with the test framework's names.
#pragma once

#include <string>

namespace quillwork::testing {

// X DestroyWindow on `window` from a connection of its own to `display` (":N"); false when the
// display cannot be reached.
bool destroy_window_from_outside(const std::string& display, unsigned long window);

}  // namespace quillwork::testing
