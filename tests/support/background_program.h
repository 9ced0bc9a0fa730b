// What the window and terminal tests add to the shared child processes: the launch of a
// program in a directory with its own environment, and the sanitizer settings of a program
// that opens a window.
#pragma once

#include <filesystem>
#include <string>

#include "child_process.h"

namespace quillwork::testing {

// A launch of `executable` in `directory` with these settings; its output goes there too.
Launch launch_in(const std::string& executable, const Environment& environment, const std::filesystem::path& directory);

// ASAN_OPTIONS for a program that opens a window: as the test's own, without the leak check.
// Under Xvfb the window's GL textures live in a driver that is unloaded before the check runs,
// so what it keeps cannot be told from a leak of ours (a bare SDL program shows the same).
std::string window_sanitizer_options();

}  // namespace quillwork::testing
