// The image goes through the machine's own save: written to an unnamed file beside its name
// through the descriptor the save made, synced, and put in place of an older file only once
// the whole PNG is there, so a full disk or a killed run never leaves half an image, destroys
// the previous one or leaves a temporary. A device or a FIFO is written through.
#include "image_file.h"

#include <cerrno>
#include <cstring>

#include "file_save.h"
#include "dump.h"
#include "fitted_image.h"

namespace tilepng {

std::optional<std::string> write_image(const std::string& path, const quillwork::Screen& screen, int scale,
                                       quillwork::PixelShape shape, int fitted_size) {
    const auto image = fitted_size != 0 ? fitted_png(screen, fitted_size) : quillwork::png_image(screen, scale, shape);
    if (!image) return std::strerror(errno);
    int error = 0;
    auto save = quillwork::FileSave::begin(path, error);
    if (!save) return std::strerror(error);
    if (!save->write(image->data(), image->size()) || !save->finish()) return std::strerror(errno);
    return std::nullopt;
}

}  // namespace tilepng
