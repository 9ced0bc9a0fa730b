// The session's home: home/ with its XDG folders, and runtime/, private as a login's is.
#include "session_home.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace quillwork::testing {

SessionHome::SessionHome() {
    const fs::path home = folder_ / "home";
    const fs::path runtime = folder_ / "runtime";
    fs::create_directories(home);
    fs::create_directory(runtime);
    // The XDG base directory rules want the runtime folder open to its owner alone, and programs
    // may refuse one that is not.
    fs::permissions(runtime, fs::perms::owner_all);
    const std::pair<const char*, fs::path> folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_DATA_HOME", home / ".local/share"},
        {"XDG_STATE_HOME", home / ".local/state"},
        {"XDG_RUNTIME_DIR", runtime},
    };
    for (const auto& [name, path] : folders) {
        const char* value = std::getenv(name);
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // nullopt keeps an unset variable apart from an empty one.
        before_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        ::setenv(name, path.c_str(), 1);
    }
}

// Runs before the members are destroyed, so the variables have stopped naming the folder by the
// time it is removed.
SessionHome::~SessionHome() {
    for (const auto& [name, value] : before_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

}  // namespace quillwork::testing
