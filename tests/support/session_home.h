// A home of a test's own for the programs of a desktop session (Xvfb, its window manager, the
// programs shown there and what they load: GL drivers with their shader caches, a sound
// client), so that they keep their configuration, caches and runtime files there rather than
// in the user's home or the test run's: while it exists this process's HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, XDG_DATA_HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR name its folders, and
// every child started meanwhile inherits them; at its end they are as before and it is removed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace quillwork::testing {

class SessionHome {
public:
    SessionHome();
    ~SessionHome();
    SessionHome(const SessionHome&) = delete;
    SessionHome& operator=(const SessionHome&) = delete;

private:
    TemporaryDirectory folder_{"quillwork-session"};
    std::vector<std::pair<std::string, std::optional<std::string>>> before_;  // each variable's value before
};

}  // namespace quillwork::testing
