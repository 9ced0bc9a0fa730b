// Showing the picture through SDL's renderer, where GL runs on a GPU: the plane is a streaming
// texture; sharp scaling enlarges it by whole factors (nearest) into a target texture that is
// then reduced smoothly into the picture's area, so only pixel edges are mixed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "picture_scaling.h"

namespace quillwork {

class RendererPresenter {
public:
    // A renderer for `window` with SDL's first choice of driver; nullptr when none can be made.
    static std::unique_ptr<RendererPresenter> create(SDL_Window* window, Scaling scaling);
    // Takes over `renderer` and its streaming texture `plane` (640 × 200, ARGB).
    RendererPresenter(SDL_Renderer* renderer, SDL_Texture* plane, Scaling scaling)
        : renderer_(renderer), plane_(plane), scaling_(scaling) {}
    ~RendererPresenter();
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    // True when the renderer's drawing is done by the CPU after all: SDL's software renderer,
    // or GL on a software rasterizer.
    bool draws_in_software() const;

    // Shows `width` × 200 of `colours` (ARGB, rows 640 apart) in the window.
    void present(const std::uint32_t* colours, int width);

private:
    SDL_Texture* enlarged_for(int width, const PictureArea& area);

    SDL_Renderer* renderer_;
    SDL_Texture* plane_;
    Scaling scaling_;
    SDL_Texture* enlarged_ = nullptr;  // the picture at whole factors, for sharp scaling
    int enlarged_width_ = 0, enlarged_height_ = 0;
};

}  // namespace quillwork
