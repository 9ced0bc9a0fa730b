// Showing the picture without the renderer: the plane's colours scaled nearest-neighbour
// straight into the window's own surface, letterboxed in the 4:3 area. Used where the
// renderer's GL draws in software (a virtual desktop, a remote display), whose stretch of a
// large window costs many times more than these row copies.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace quillwork {

// True when the renderer's drawing is done by the CPU: SDL's software renderer, or GL on a
// software rasterizer.
bool renderer_draws_in_software(SDL_Renderer* renderer);

class SurfacePresenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    // A colour in the surface's pixel format (0 when the window has no surface).
    std::uint32_t colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Shows `width` × 200 of `colours` (rows 640 apart, in the surface's format) in the 4:3
    // area of the window; the bars around it are painted only when `damaged`.
    void present(const std::uint32_t* colours, int width, int height, bool damaged);

private:
    SDL_Window* window_;
    std::vector<int> source_column_;  // for each column of the shown picture
    int scaled_for_ = 0;              // the picture width source_column_ was made for
};

}  // namespace quillwork
