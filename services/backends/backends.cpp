// The table of back-ends, and the one decision of where the screens go, made at start before
// the program asks anything: unset QUILLWORK_DISPLAY on a terminal means the terminal, its
// graphics screens in a window where a display can really be reached (asked of SDL without
// opening a window) and on the terminal otherwise; unset elsewhere means the window. Only when
// nothing can show the graphics screens does the program stop, saying what would.
#include "backends.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "headless/headless.h"
#include "terminal/terminal.h"
#include "window/sdl_display.h"
#include "window/sdl_window.h"

namespace quillwork {

namespace {

struct BackendEntry {
    std::string_view name;
    std::string_view description;
    std::unique_ptr<Backend> (*create)(const Screen& screen, const DisplaySettings& settings);
};

std::unique_ptr<Backend> create_headless(const Screen& screen, const DisplaySettings& settings) {
    return make_headless_backend(settings.key_script, screen, settings.program_name,
                                 {settings.record_path, settings.record_scale, settings.record_rate});
}

constexpr BackendEntry backends[] = {
    {"headless", "the scripted machine: keys from QUILLWORK_KEYS, no screen", create_headless},
    {"window", "everything in an SDL2 window", make_window_backend},
    {"terminal", "everything on this terminal, the graphics screens in sixel, kitty graphics or character cells",
     make_terminal_backend},
};

bool on_a_terminal() { return ::isatty(0) && ::isatty(1); }

// Why the desktop that the environment names cannot be used.
std::string unreachable_desktop() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string named;
    if (display != nullptr && *display != '\0') named = "DISPLAY=" + std::string(display);
    if (wayland != nullptr && *wayland != '\0') named += (named.empty() ? "" : " and ") + ("WAYLAND_DISPLAY=" + std::string(wayland));
    if (named.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return named + " cannot be reached";
}

}  // namespace

std::string no_window_message(const std::string& reason) {
    return "no window can be opened (" + reason +
           "). The graphics screens are shown by any of: a desktop; `ssh -X` from one; a terminal, with the "
           "program started from it and QUILLWORK_DISPLAY unset or terminal (a terminal with sixel or kitty graphics "
           "shows the exact picture, any UTF-8 terminal shows it in character cells); or, for a picture of a "
           "scripted run, QUILLWORK_DISPLAY=headless with a key script in QUILLWORK_KEYS and QUILLWORK_SCREEN=picture.png";
}

BackendFactory backend_for(const DisplaySettings& requested) {
    DisplaySettings settings = requested;
    if (settings.display.empty()) {
        if (on_a_terminal()) {
            settings.display = "terminal";
            settings.graphics_in_window = desktop_reachable();
        } else {
            settings.display = "window";
        }
    }
    if (settings.display == "window" && !desktop_reachable()) {
        std::string reason = unreachable_desktop();
        if (requested.display.empty()) reason += ", and standard input and output are not a terminal";
        throw DisplayUnavailable(no_window_message(reason));
    }
    if (settings.display == "terminal" && !on_a_terminal())
        throw DisplayUnavailable("QUILLWORK_DISPLAY=terminal needs standard input and output on a terminal: start the "
                                 "program from one, or leave QUILLWORK_DISPLAY unset for a window on a desktop");
    for (const BackendEntry& entry : backends)
        if (entry.name == settings.display)
            return [create = entry.create, settings](const Screen& screen) { return create(screen, settings); };
    std::string names;
    for (const BackendEntry& entry : backends)
        names += (names.empty() ? "" : "; ") + std::string(entry.name) + " (" + std::string(entry.description) + ")";
    throw DisplayUnavailable("QUILLWORK_DISPLAY=" + settings.display + " is not a display; use one of: " + names);
}

}  // namespace quillwork
