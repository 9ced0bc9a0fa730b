#include "outside_client.h"

#include <X11/Xlib.h>

namespace quillwork::testing {

bool destroy_window_from_outside(const std::string& display_name, unsigned long window) {
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr) return false;
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace quillwork::testing
