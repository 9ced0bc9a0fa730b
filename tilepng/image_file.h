// Writing the screen as a PNG file without ever leaving a broken one.
#pragma once

#include <optional>
#include <string>

#include "screen_state.h"

namespace tilepng {

// Writes the screen's picture to `path` as a PNG, each pixel as `scale` × `scale` image pixels
// (1 to 16), with the services' save: a failure leaves an older file of that name as it was, a
// symbolic link is followed, a device or FIFO written through. The system's reason on failure.
std::optional<std::string> write_image(const std::string& path, const quillwork::Screen& screen, int scale);

}  // namespace tilepng
