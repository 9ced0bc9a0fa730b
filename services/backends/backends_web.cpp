// The table of back-ends of the browser build, which has one: the page's canvas. An unset
// QUILLWORK_DISPLAY (or "web") means it; any other name is refused.
#include "backend.h"
#include "web/web_backend.h"

namespace quillwork {

BackendFactory backend_for(const DisplaySettings& settings) {
    if (!settings.display.empty() && settings.display != "web")
        throw DisplayUnavailable("QUILLWORK_DISPLAY=" + settings.display +
                                 " is not a display in the browser; leave it unset, or use web (the canvas of this page)");
    return [settings](const Screen& screen) { return make_web_backend(screen, settings); };
}

}  // namespace quillwork
