// Showing the picture without a renderer: the plane's colours scaled straight into the
// window's own surface by the CPU, in the area picture_area() gives, black bars around it.
// Used wherever GL would draw in software (a virtual desktop, a remote display, no GPU), whose
// threads and stretch of a large window cost many times more than these row copies. Only the
// window rows that show picture rows changed since the last frame are drawn and sent.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "picture_scaling.h"

namespace quillwork {

class SurfacePresenter {
public:
    SurfacePresenter(SDL_Window* window, Scaling scaling) : window_(window), scaling_(scaling) {}

    // A colour in the surface's pixel format (0 when the window has no surface).
    std::uint32_t colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Shows `width` × 200 of `colours` (rows 640 apart, in the surface's format); with
    // `damaged` the whole window is drawn again, bars included.
    void present(const std::uint32_t* colours, int width, bool damaged);

private:
    void fit(int window_width, int window_height, int width);
    void spread_row(const std::uint32_t* row, std::uint32_t* out) const;

    SDL_Window* window_;
    Scaling scaling_;
    // What the tables below were made for.
    int window_width_ = 0, window_height_ = 0, picture_width_ = 0;
    PictureArea area_;
    std::vector<AxisSample> across_, down_;
    std::vector<std::uint32_t> shown_;         // the picture's colours as last presented
    std::vector<std::uint32_t> spread_[2];     // two picture rows spread across the area's width
    int spread_from_[2] = {-1, -1};
};

}  // namespace quillwork
