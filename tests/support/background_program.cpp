// Launches for the window and terminal tests.
#include "background_program.h"

#include <cstdlib>

namespace quillwork::testing {

// Fields not set here keep the defaults of Launch, so output_directory stays empty and
// ChildProcess falls back to the directory.
Launch launch_in(const std::string& executable, const Environment& environment, const std::filesystem::path& directory) {
    Launch launch;
    launch.executable = executable;
    launch.environment = environment;
    launch.directory = directory;
    return launch;
}

std::string window_sanitizer_options() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // With ASAN_OPTIONS unset this gives ":detect_leaks=0".
    return std::string(options ? options : "") + ":detect_leaks=0";
}

}  // namespace quillwork::testing
