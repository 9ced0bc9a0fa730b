// Xvfb for the window tests. The server picks a free display number itself (-displayfd) and
// says which on a pipe, so tests that run side by side never meet. Windows are found by title
// among the root window's children and, for a window manager's frames, their children.
#include "virtual_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "background_program.h"

namespace quillwork::testing {

namespace {

// A window that goes away while it is looked at is no reason to end the test program.
int ignore_error(Display*, XErrorEvent*) { return 0; }

std::optional<unsigned long> window_titled(Display* connection, Window under, const std::string& title, int depth = 2) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection, under, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<unsigned long> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XTextProperty name{};  // an ASCII title reads the same in any of the name's encodings
        XWindowAttributes attributes{};
        if (XGetWMName(connection, children[i], &name) && name.value != nullptr) {
            if (title == reinterpret_cast<const char*>(name.value) && XGetWindowAttributes(connection, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
            XFree(name.value);
        }
        if (!found && depth > 1) found = window_titled(connection, children[i], title, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool has_window_manager(Display* connection) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success &&
                       count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

// Gives `symbol` a key of its own on a spare key code. xdotool types a symbol the key map lacks
// by mapping it for a moment and then mapping it back; a program slow to read the key (on a
// loaded machine) finds the map changed back and drops it.
void map_spare_key(Display* connection, KeySym symbol) {
    int low = 0, high = 0;
    XDisplayKeycodes(connection, &low, &high);
    int per_code = 0;
    KeySym* map = XGetKeyboardMapping(connection, static_cast<KeyCode>(low), high - low + 1, &per_code);
    if (map == nullptr) return;
    for (int code = high; code >= low; --code) {
        const KeySym* symbols = map + static_cast<std::ptrdiff_t>(code - low) * per_code;
        if (std::all_of(symbols, symbols + per_code, [](KeySym s) { return s == NoSymbol; })) {
            KeySym mapped[] = {symbol, symbol};
            XChangeKeyboardMapping(connection, code, 2, mapped, 1);
            XSync(connection, False);
            break;
        }
    }
    XFree(map);
}

}  // namespace

VirtualDesktop::VirtualDesktop(int width, int height) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        why_not_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int ready[2];
    if (::pipe(ready) != 0) {
        why_not_ = "no pipe for Xvfb";
        return;
    }
    server_ = ::fork();
    if (server_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server ends with the test, however the test ends
        ::dup2(ready[1], 3);
        ::dup2(::open("/dev/null", O_RDWR), 0);
        ::dup2(0, 1);
        ::dup2(0, 2);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    pollfd answer{ready[0], POLLIN, 0};
    while (::poll(&answer, 1, static_cast<int>(std::chrono::milliseconds(patience).count())) > 0) {
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ready[0]);
    if (number.empty()) {
        why_not_ = "Xvfb did not start";
        return;
    }
    const std::string display = ":" + number;
    XSetErrorHandler(ignore_error);
    connection_ = XOpenDisplay(display.c_str());
    if (connection_ == nullptr) {
        why_not_ = "cannot connect to Xvfb on " + display;
        return;
    }
    map_spare_key(connection_, XK_eacute);
    display_ = display;
}

VirtualDesktop::~VirtualDesktop() {
    if (window_manager_ > 0) {
        ::kill(window_manager_, SIGTERM);
        int ignored = 0;
        ::waitpid(window_manager_, &ignored, 0);
    }
    if (connection_ != nullptr) XCloseDisplay(connection_);
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        int ignored = 0;
        ::waitpid(server_, &ignored, 0);
    }
}

bool VirtualDesktop::start_window_manager() {
    if (std::system("command -v openbox >/dev/null 2>&1") != 0) {
        why_not_ = "openbox is not installed (Debian package openbox)";
        return false;
    }
    window_manager_ = ::fork();
    if (window_manager_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::dup2(::open("/dev/null", O_RDWR), 0);
        ::dup2(0, 1);
        ::dup2(0, 2);
        ::execlp("openbox", "openbox", "--config-file", "/dev/null", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (eventually([&] { return has_window_manager(connection_); })) return true;
    why_not_ = "openbox did not start on " + display_;
    return false;
}

void VirtualDesktop::end_server() {
    if (window_manager_ > 0) {
        ::kill(window_manager_, SIGKILL);
        int ignored = 0;
        ::waitpid(window_manager_, &ignored, 0);
        window_manager_ = -1;
    }
    if (connection_ != nullptr) XCloseDisplay(connection_);  // while the server still answers
    connection_ = nullptr;
    if (server_ > 0) {
        ::kill(server_, SIGKILL);
        // A killed server leaves its socket and lock file behind; they are removed while it is
        // not yet reaped, since until then its lock holds and no other server takes the number.
        siginfo_t ended{};
        ::waitid(P_PID, static_cast<id_t>(server_), &ended, WEXITED | WNOWAIT);
        if (!display_.empty()) {
            const std::string number = display_.substr(1);
            ::unlink(("/tmp/.X11-unix/X" + number).c_str());
            ::unlink(("/tmp/.X" + number + "-lock").c_str());
        }
        int ignored = 0;
        ::waitpid(server_, &ignored, 0);
        server_ = -1;
    }
}

std::optional<unsigned long> VirtualDesktop::wait_for_window(const std::string& title) {
    // A window of that title that is shown: one still being made (or made and replaced as the
    // program sets up its renderer) may be gone before the test types into it.
    std::optional<unsigned long> window;
    eventually([&] {
        window = find_window(title);
        XWindowAttributes attributes{};
        return window && XGetWindowAttributes(connection_, *window, &attributes) && attributes.map_state == IsViewable;
    });
    return window;
}

std::optional<unsigned long> VirtualDesktop::find_window(const std::string& title) {
    return window_titled(connection_, DefaultRootWindow(connection_), title);
}

VirtualDesktop::Geometry VirtualDesktop::geometry(unsigned long window) {
    XWindowAttributes attributes{};
    Geometry geometry;
    Window child = 0;
    if (!XGetWindowAttributes(connection_, window, &attributes) ||
        !XTranslateCoordinates(connection_, window, DefaultRootWindow(connection_), 0, 0, &geometry.x, &geometry.y, &child))
        return geometry;
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    return geometry;
}

void VirtualDesktop::ask_to_close(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
}

// X gives no picture of a window that reaches past the screen's edge (a window manager's frame
// may push it a pixel over): the part on the screen is taken.
VirtualDesktop::Picture VirtualDesktop::photograph(unsigned long window) {
    Picture picture;
    const Geometry place = geometry(window);
    const Screen* screen = DefaultScreenOfDisplay(connection_);
    const int width = std::min(place.width, WidthOfScreen(screen) - place.x);
    const int height = std::min(place.height, HeightOfScreen(screen) - place.y);
    if (width <= 0 || height <= 0) return picture;
    XImage* image = XGetImage(connection_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

bool VirtualDesktop::xdotool(unsigned long window, const std::string& command) {
    // Focus first, on its own and again if need be: on a busy machine a window just mapped
    // may not take the focus at the first asking, and keys are typed into the focused window.
    const std::string prefix = "DISPLAY=" + display_ + " xdotool ";
    const std::string focus = prefix + "windowfocus --sync " + std::to_string(window) + " 2>&1";
    int status = 1;
    if (!eventually([&] {
            last_error_ = command_output(focus, &status);
            return status == 0;
        }))
        return false;
    last_error_ = command_output(prefix + command + " 2>&1", &status);
    return status == 0;
}

}  // namespace quillwork::testing
