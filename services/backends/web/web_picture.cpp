// The canvas's pixels: a frame's colour numbers looked up in its palette, as opaque RGBA.
#include "web_picture.h"

#include <memory>

namespace quillwork {

void frame_rgba(const Frame& frame, std::uint8_t* out) {
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* row = frame.row(y);
        for (int x = 0; x < frame.width; ++x, out += 4) {
            const Rgb colour = frame.palette[row[x]];
            out[0] = colour.red;
            out[1] = colour.green;
            out[2] = colour.blue;
            out[3] = 0xFF;
        }
    }
}

// The frame is large for the browser's small stack, so it lives on the heap.
void plane_rgba(const Screen& screen, std::uint8_t* out) {
    const auto plane = std::make_unique<Frame>();
    compose_plane(screen, *plane);
    frame_rgba(*plane, out);
}

}  // namespace quillwork
