// Writing the screen as a PNG file without ever leaving a broken one.
#pragma once

#include <optional>
#include <string>

#include "quillwork/offscreen.h"

namespace tilepng {

// Writes the picture on `machine`'s screen to `path` as a PNG at `scale` (1 to 16) in `shape`
// (square pixels or the monitor's 4:3), or fitted into `fitted_size` pixels across when that is
// not 0 (fitted_image.h), with the services' save: a failure leaves an older file of that name
// as it was, a symbolic link is followed, a device or FIFO written through. The system's reason
// on failure.
std::optional<std::string> write_image(const std::string& path, const quillwork::OffscreenMachine& machine, int scale,
                                       quillwork::PixelShape shape, int fitted_size = 0);

}  // namespace tilepng
