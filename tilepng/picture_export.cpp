// The browser build's share of tilepng: a picture file drawn as tilepng draws it, for the page's
// gallery of saved pictures and a shared picture's PNG (web/page/codec.js). The page writes the
// file into the module's folders and asks for its pixels; a file that is no picture, or that
// cannot be read whole, gives none.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "picture_drawing.h"
#include "quillwork/offscreen.h"

namespace {

std::vector<std::uint8_t> drawn;  // RGBA of the picture last drawn

}  // namespace

extern "C" {

// Draws the picture file at `path` (a path of the module's folders) on a machine of its own:
// 1 and its 640×200 RGBA at quillwork_picture_pixels(), or 0 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int quillwork_draw_picture(const char* path) {
    quillwork::OffscreenMachine machine("tilepng");
    const std::string file_name = machine.name_host_file(path);
    if (machine.draw([&] { tilepng::draw_picture(file_name, false); })) return 0;
    const quillwork::ScreenPixels image = machine.pixels(quillwork::PixelShape::square);
    drawn.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (std::size_t pixel = 0; pixel * 3 < image.rgb.size(); ++pixel)
        for (std::size_t channel = 0; channel < 3; ++channel) drawn[pixel * 4 + channel] = image.rgb[pixel * 3 + channel];
    return 1;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* quillwork_picture_pixels() { return drawn.data(); }

}
