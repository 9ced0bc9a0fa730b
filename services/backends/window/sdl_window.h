// The window back-end: every display mode, the text mode too, in one SDL2 window; keys from
// the window, tones from the speaker, and the machine paced against real time.
#pragma once

#include <memory>

#include "backends.h"

namespace quillwork {

// Opens the window at once; throws DisplayUnavailable when there is no desktop for it.
std::unique_ptr<Backend> make_window_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
