// The image goes through the machine's own save: written to an unnamed file beside its name
// through the descriptor the save made, synced, and put in place of an older file only once
// the whole PNG is there, so a full disk or a killed run never leaves half an image, destroys
// the previous one or leaves a temporary. A device or a FIFO is written through.
#include "image_file.h"

#include <cerrno>
#include <cstring>

#include "fitted_image.h"

namespace tilepng {

std::optional<std::string> write_image(const std::string& path, const quillwork::OffscreenMachine& machine, int scale,
                                       quillwork::PixelShape shape, int fitted_size) {
    const auto image = fitted_size != 0 ? fitted_png(machine.pixels(quillwork::PixelShape::monitor), fitted_size)
                                        : machine.png(scale, shape);
    if (!image) return std::strerror(errno);
    if (const std::error_code error = quillwork::save_host_file(path, *image)) return std::strerror(error.value());
    return std::nullopt;
}

}  // namespace tilepng
