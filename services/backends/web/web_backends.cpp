// The table of back-ends of the browser build: the page's canvas, and the scripted machine
// (its key script a file in the browser's storage). An unset QUILLWORK_DISPLAY means the page.
#include <string_view>

#include "backends.h"
#include "headless/headless.h"
#include "web_backend.h"

namespace quillwork {

namespace {

struct BackendEntry {
    std::string_view name;
    std::string_view description;
    std::unique_ptr<Backend> (*create)(const Screen& screen, const DisplaySettings& settings);
};

std::unique_ptr<Backend> create_headless(const Screen& screen, const DisplaySettings& settings) {
    return make_headless_backend(settings.key_script, screen);
}

constexpr BackendEntry backends[] = {
    {"web", "the canvas of this page", make_web_backend},
    {"headless", "the scripted machine: keys from QUILLWORK_KEYS, no screen", create_headless},
};

}  // namespace

BackendFactory backend_for(const DisplaySettings& requested) {
    DisplaySettings settings = requested;
    if (settings.display.empty()) settings.display = "web";
    for (const BackendEntry& entry : backends)
        if (entry.name == settings.display)
            return [create = entry.create, settings](const Screen& screen) { return create(screen, settings); };
    std::string names;
    for (const BackendEntry& entry : backends)
        names += (names.empty() ? "" : "; ") + std::string(entry.name) + " (" + std::string(entry.description) + ")";
    throw DisplayUnavailable("QUILLWORK_DISPLAY=" + settings.display + " is not a display here; use one of: " + names);
}

}  // namespace quillwork
