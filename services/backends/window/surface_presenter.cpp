// The window-surface path of the window: each picture row is spread across the shown width
// once, then copied to the further window rows that show the same picture row.
#include "surface_presenter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quillwork {

bool renderer_draws_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const std::string_view name = info.name;
    if (name == "software") return true;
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

std::uint32_t SurfacePresenter::colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    return surface ? SDL_MapRGB(surface->format, red, green, blue) : 0;
}

void SurfacePresenter::present(const std::uint32_t* colours, int width, int height, bool damaged) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
    // The largest 4:3 area that fits, centred.
    const int shown_width = std::min(surface->w, surface->h * 4 / 3);
    const int shown_height = shown_width * 3 / 4;
    const SDL_Rect area{(surface->w - shown_width) / 2, (surface->h - shown_height) / 2, shown_width, shown_height};
    if (shown_width <= 0 || shown_height <= 0) return;
    if (damaged) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (scaled_for_ != width || static_cast<int>(source_column_.size()) != shown_width) {
        source_column_.resize(static_cast<std::size_t>(shown_width));
        for (int x = 0; x < shown_width; ++x) source_column_[static_cast<std::size_t>(x)] = x * width / shown_width;
        scaled_for_ = width;
    }

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    const std::uint32_t* spread_row = nullptr;
    int spread_from = -1;
    for (int y = 0; y < shown_height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(area.y + y) * surface->pitch) + area.x;
        const int source_row = y * height / shown_height;
        if (source_row == spread_from) {
            std::memcpy(out, spread_row, static_cast<std::size_t>(shown_width) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* in = colours + static_cast<std::ptrdiff_t>(source_row) * 640;
        for (int x = 0; x < shown_width; ++x) out[x] = in[source_column_[static_cast<std::size_t>(x)]];
        spread_row = out;
        spread_from = source_row;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (damaged)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, &area, 1);
}

}  // namespace quillwork
