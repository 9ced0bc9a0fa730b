// The table of back-ends. An unset QUILLWORK_DISPLAY means the terminal when standard input
// and output are both terminals, else the window.
#include "backends.h"

#include <unistd.h>

#include <string_view>

#include "headless/headless.h"
#include "window/sdl_window.h"
#include "terminal/terminal.h"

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
    {"terminal", "the text mode on this terminal, graphics in a window", make_terminal_backend},
};

}  // namespace

BackendFactory backend_for(const DisplaySettings& requested) {
    DisplaySettings settings = requested;
    if (settings.display.empty()) settings.display = ::isatty(0) && ::isatty(1) ? "terminal" : "window";
    for (const BackendEntry& entry : backends)
        if (entry.name == settings.display)
            return [create = entry.create, settings](const Screen& screen) { return create(screen, settings); };
    std::string names;
    for (const BackendEntry& entry : backends)
        names += (names.empty() ? "" : "; ") + std::string(entry.name) + " (" + std::string(entry.description) + ")";
    throw DisplayUnavailable("QUILLWORK_DISPLAY=" + settings.display + " is not a display; use one of: " + names);
}

}  // namespace quillwork
