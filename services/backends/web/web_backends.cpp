// The table of back-ends of the browser build, which has one: the page's canvas. An unset
// QUILLWORK_DISPLAY means it; any other name is refused with the list.
#include <string_view>

#include "backends.h"
#include "web_backend.h"

namespace quillwork {

namespace {

struct BackendEntry {
    std::string_view name;
    std::string_view description;
    std::unique_ptr<Backend> (*create)(const Screen& screen, const DisplaySettings& settings);
};

constexpr BackendEntry backends[] = {
    {"web", "the canvas of this page", make_web_backend},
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
