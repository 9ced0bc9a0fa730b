// The window back-end: every display mode, the text mode too, in one SDL2 window; keys from
// the window, tones from the speaker, and the machine paced against real time.
#pragma once

#include <memory>
#include <string>

#include "backend.h"

namespace quillwork {

// Whether a window could open here now (SDL reaches a desktop, or SDL_VIDEODRIVER names a
// driver), asked without opening one and without SDL's or Xlib's messages on standard error.
bool desktop_reachable();

// Why a window cannot open (`reason`), and every way that does work: for every message of that kind.
std::string no_window_message(const std::string& reason);

// Opens the window at once; throws DisplayUnavailable when there is no desktop for it.
std::unique_ptr<Backend> make_window_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
