// PNG screen dumps in the browser build, which has no libpng: the page's canvas
// (web/page/png.js) encodes the picture (its pixels as squares or at the monitor's 4:3, scaled
// nearest-neighbour) and the file goes to the browser's storage. The colours are the mode's, as
// truecolour rather than a palette.
#include <cerrno>
#include <cstdint>
#include <vector>

#include <emscripten.h>

#include "dump.h"
#include "monitor_shape.h"
#include "web_picture.h"

namespace quillwork {

namespace {

// 0 when written, else the errno of the failure.
EM_JS(int, write_png_js, (const char* path, const std::uint8_t* rgba, int width, int height, int image_width, int image_height), {
    return Module.page.writePng(UTF8ToString(path), HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                                image_width, image_height);
});

}  // namespace

bool write_png(const std::string& path, const Screen& screen, int scale, PixelShape shape) {
    if (scale < 1 || scale > 16) {
        errno = EINVAL;
        return false;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(plane_width) * plane_height * 4);
    plane_rgba(screen, rgba.data());
    const int width = screen.pixel_width();
    const int image_width = (shape == PixelShape::monitor ? monitor_width : width) * scale;
    const int image_height = (shape == PixelShape::monitor ? monitor_height : plane_height) * scale;
    const int error = write_png_js(path.c_str(), rgba.data(), width, plane_height, image_width, image_height);
    if (error == 0) return true;
    errno = error;
    return false;
}

}  // namespace quillwork
