// The table of back-ends, and the one decision of where the screens go, made at start before
// the program asks anything: unset QUILLWORK_DISPLAY on a terminal means the terminal, its
// graphics screens in a window where a display can really be reached (asked of SDL without
// opening a window) and on the terminal otherwise; unset elsewhere means the window. Only when
// nothing can show the graphics screens does the program stop, saying what would.
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "backend.h"
#include "backend_descriptions.h"
#include "quillwork/shown_name.h"
#include "headless/headless_backend.h"
#include "terminal/terminal_backend.h"
#include "window/window_backend.h"

namespace quillwork {

namespace {

// Each back-end's factory, by its name in the table of back-ends (backend_descriptions.h).
struct BackendEntry {
    std::string_view name;
    std::unique_ptr<Backend> (*create)(const Screen& screen, const DisplaySettings& settings);
};

constexpr BackendEntry backends[] = {
    {"headless", make_headless_backend},
    {"window", make_window_backend},
    {"terminal", make_terminal_backend},
};
static_assert(are_the_backends_of(Build::native, backends), "a factory for each native back-end, in the table's order");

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
    throw DisplayUnavailable("QUILLWORK_DISPLAY=" + shown_name(settings.display) +
                             " is not a display; use one of: " + backend_choices(Build::native));
}

}  // namespace quillwork
