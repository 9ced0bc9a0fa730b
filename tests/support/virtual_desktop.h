// A desktop without a screen for the window's end-to-end tests: an Xvfb server of the test's
// own on a free display, a connection to it to find, measure, photograph and close windows,
// xdotool to type into them, and openbox as its window manager when a test asks for one. The
// session has a home of its own (session_home.h) for the server and every program started
// while it exists.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session_home.h"

struct _XDisplay;

namespace quillwork::testing {

class VirtualDesktop {
public:
    // Starts Xvfb with a `width`×`height` screen; when it cannot, available() is false and
    // why_not() says why.
    explicit VirtualDesktop(int width = 1280, int height = 1024);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool available() const { return !display_.empty(); }
    const std::string& why_not() const { return why_not_; }
    const std::string& display() const { return display_; }  // ":N"

    // Starts openbox on this desktop and waits until it manages windows; false (with why_not()
    // saying why) when it cannot.
    bool start_window_manager();
    // Ends the X server at once, as a dropped connection would end it for its programs.
    void end_server();

    // The top-level window titled `title`, once it is shown (nullopt if it never is); a window
    // manager's frame around it is looked through.
    std::optional<unsigned long> wait_for_window(const std::string& title);
    // The shown top-level window titled `title`, if there is one now.
    std::optional<unsigned long> find_window(const std::string& title);
    // Asks the window to close, as a window manager does when its close button is clicked.
    void ask_to_close(unsigned long window);

    struct Geometry {
        int x = 0, y = 0;  // of the top-left corner on the screen
        int width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };
    Geometry geometry(unsigned long window);

    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
        std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    };
    // The window's pixels, of the part of it on the screen.
    Picture photograph(unsigned long window);

    // Runs xdotool on this desktop (focus the window first, then the given command, say
    // "key a b Up"); true when it succeeded, else last_error() holds what xdotool said.
    bool xdotool(unsigned long window, const std::string& command);
    const std::string& last_error() const { return last_error_; }

private:
    SessionHome home_;  // first made, last removed: after the server and the window manager end
    pid_t server_ = -1;
    pid_t window_manager_ = -1;
    std::string display_;
    std::string why_not_;
    std::string last_error_;
    _XDisplay* connection_ = nullptr;
};

}  // namespace quillwork::testing
