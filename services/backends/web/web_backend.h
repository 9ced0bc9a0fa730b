// The browser back-end: every display mode in the page's canvas, keys typed there, tones
// through WebAudio, the machine paced against the browser's clock and yielding to it.
#pragma once

#include <memory>

#include "backend.h"

namespace quillwork {

std::unique_ptr<Backend> make_web_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
