// The renderer path. Without render targets (some old drivers) sharp scaling falls back on the
// plain nearest stretch.
#include "renderer_presenter.h"

#include <string_view>

#include "screen_state.h"

namespace quillwork {

// The texture has the width of the widest picture, and a narrower one uses its left part. On
// success the presenter owns both renderer and texture; null leaves nothing behind.
std::unique_ptr<RendererPresenter> RendererPresenter::create(SDL_Window* window, Scaling scaling) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return nullptr;
    SDL_Texture* plane = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, plane_width, plane_height);
    if (plane == nullptr) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    SDL_SetTextureScaleMode(plane, SDL_ScaleModeNearest);
    return std::make_unique<RendererPresenter>(renderer, plane, scaling);
}

// Textures go first, because destroying the renderer frees those it still has.
RendererPresenter::~RendererPresenter() {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    SDL_DestroyTexture(plane_);
    SDL_DestroyRenderer(renderer_);
}

// Software means SDL's own software renderer or an OpenGL that computes on the processor. Whatever
// cannot be found out counts as false.
bool RendererPresenter::draws_in_software() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    const std::string_view name = info.name;
    if (name == "software") return true;
    // The prefix also takes in the OpenGL ES renderers.
    if (!name.starts_with("opengl")) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* gl_name = get_string ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
    if (gl_name == nullptr) return false;
    const std::string_view rasterizer = gl_name;
    return rasterizer.find("llvmpipe") != std::string_view::npos || rasterizer.find("softpipe") != std::string_view::npos ||
           rasterizer.find("Software Rasterizer") != std::string_view::npos;
}

// The target of sharp scaling's first step, kept until its size changes. A 640 × 200 picture shown
// at 1000 × 750 gets factors 2 and 4, so a texture of 1280 × 800. Null sends present() to the
// plain stretch.
SDL_Texture* RendererPresenter::enlarged_for(int width, const PictureArea& area) {
    const int enlarged_width = width * sharp_prescale(width, area.width);
    const int enlarged_height = plane_height * sharp_prescale(plane_height, area.height);
    if (enlarged_ != nullptr && enlarged_width == enlarged_width_ && enlarged_height == enlarged_height_) return enlarged_;
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    // Cleared before the returns below, so that neither the destructor nor a later call meets the
    // destroyed texture.
    enlarged_ = nullptr;
    if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, enlarged_width, enlarged_height);
    if (enlarged_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    enlarged_width_ = enlarged_width;
    enlarged_height_ = enlarged_height;
    return enlarged_;
}

void RendererPresenter::present(const std::uint32_t* colours, int width) {
    const SDL_Rect picture{0, 0, width, plane_height};
    // The pitch is that of a full plane row even when `width` is smaller: rows in `colours` always
    // start plane_width pixels apart.
    SDL_UpdateTexture(plane_, &picture, colours, plane_width * static_cast<int>(sizeof(std::uint32_t)));
    int output_width = 0, output_height = 0;
    // Asked for each frame, in output pixels, which can differ from the window's size on a
    // high-density display.
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const PictureArea area = picture_area(output_width, output_height, width, scaling_);
    const SDL_Rect shown{area.x, area.y, area.width, area.height};
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clears the whole output, since the picture may leave bars around it and the buffer's old
    // content is not kept after a present.
    SDL_RenderClear(renderer_);
    SDL_Texture* enlarged = scaling_ == Scaling::sharp ? enlarged_for(width, area) : nullptr;
    // The nearest copy fills the enlarged texture by whole factors, then the linear copy shrinks
    // it onto the area, so colours mix only at picture pixel edges.
    if (enlarged != nullptr && SDL_SetRenderTarget(renderer_, enlarged) == 0) {
        SDL_RenderCopy(renderer_, plane_, &picture, nullptr);
        // The window must be the target again before `enlarged` is read, as a texture cannot be
        // drawn into itself.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, enlarged, nullptr, &shown);
    } else {
        SDL_RenderCopy(renderer_, plane_, &picture, &shown);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace quillwork
