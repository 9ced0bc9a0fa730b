// The table of back-ends of the browser build, which has one: the page's canvas. An unset
// QUILLWORK_DISPLAY (or its name) means it; any other name is refused.
#include "backend.h"
#include "backend_descriptions.h"
#include "web/web_backend.h"

namespace quillwork {

namespace {

// The page's factory, by its name in the table of back-ends (backend_descriptions.h).
struct BackendEntry {
    std::string_view name;
    std::unique_ptr<Backend> (*create)(const Screen& screen, const DisplaySettings& settings);
};

constexpr BackendEntry backends[] = {{"web", make_web_backend}};
static_assert(are_the_backends_of(Build::browser, backends), "the page is the browser build's one back-end");

}  // namespace

BackendFactory backend_for(const DisplaySettings& settings) {
    const BackendEntry& page = backends[0];
    if (!settings.display.empty() && settings.display != page.name)
        throw DisplayUnavailable("QUILLWORK_DISPLAY=" + settings.display +
                                 " is not a display in the browser; leave it unset, or use " +
                                 backend_choices(Build::browser));
    return [create = page.create, settings](const Screen& screen) { return create(screen, settings); };
}

std::vector<WindowKeyHelp> window_key_help() { return {}; }  // the page says its keys itself

}  // namespace quillwork
