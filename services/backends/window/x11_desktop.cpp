// The X11 questions. Xlib calls its IO error handler when the connection breaks and ends the
// process if the handler returns, so ours never returns: end_for_lost_display() leaves from
// inside it without touching the display again. Xlib's handler of protocol errors ends the
// process too, over a request about a window already gone (SDL 2.26 wakes its event loop
// through a window it has just destroyed, on a second connection of its own); ours lets them
// pass. It is set before SDL's video starts, since SDL passes errors on to the handler it found
// and puts that one back as it closes its connections.
#include "x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

#include "backend.h"

namespace quillwork {

namespace {

Display* x11_display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

bool has_extension(Display* display, const char* name) {
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

bool local_connection(Display* display) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return ::getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

// The atoms of a property of the root window, as XGetWindowProperty gives them.
template <typename Each>
void for_each_root_item(Display* display, const char* property, Atom type, Each each) {
    Atom got_type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, property, True);
    if (name == 0 || XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 4096, False, type, &got_type, &format,
                                        &count, &left, &data) != Success)
        return;
    if (data != nullptr && got_type == type && format == 32)
        for (unsigned long i = 0; i < count; ++i) each(reinterpret_cast<unsigned long*>(data)[i]);
    if (data != nullptr) XFree(data);
}

int let_protocol_error_pass(Display*, XErrorEvent*) { return 0; }

int on_connection_lost(Display* display) {
    const char* name = DisplayString(display);
    end_for_lost_display("the display " + std::string(name && *name ? name : "") + " is lost (its X connection broke)");
}

}  // namespace

bool gl_on_gpu_likely(SDL_Window* window) {
    Display* display = x11_display_of(window);
    if (display == nullptr) return true;  // not X11: SDL's renderer is the way
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software != nullptr && *software != '\0' && std::string(software) != "0") return false;
    return local_connection(display) && (has_extension(display, "DRI3") || has_extension(display, "DRI2"));
}

bool window_manager_offers_full_screen(SDL_Window* window) {
    Display* display = x11_display_of(window);
    if (display == nullptr) return true;
    bool manager = false;
    for_each_root_item(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, [&](unsigned long) { manager = true; });
    if (!manager) return false;
    const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    bool offered = false;
    for_each_root_item(display, "_NET_SUPPORTED", XA_ATOM, [&](unsigned long atom) { offered |= atom == full_screen; });
    return offered && full_screen != 0;
}

SDL_Point window_position(SDL_Window* window) {
    SDL_Point at{};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ::Window child = 0;
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        XTranslateCoordinates(info.info.x11.display, info.info.x11.window, DefaultRootWindow(info.info.x11.display), 0, 0,
                              &at.x, &at.y, &child))
        return at;
    SDL_GetWindowPosition(window, &at.x, &at.y);
    return at;
}

bool destroys_window(const SDL_SysWMmsg& message, SDL_Window* window) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& event = message.msg.x11.event;
    if (event.type != DestroyNotify) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
           event.xdestroywindow.window == info.info.x11.window;
}

void let_display_errors_pass() { XSetErrorHandler(let_protocol_error_pass); }

void watch_display_connection(SDL_Window* window) {
    if (x11_display_of(window) != nullptr) XSetIOErrorHandler(on_connection_lost);
}

}  // namespace quillwork
