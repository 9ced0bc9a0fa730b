// The window-surface path. Each picture row is spread across the area's width once per frame;
// a window row that shows one picture row is a copy of its spread row, and one at the edge of
// two (sharp scaling) mixes the two spread rows. Colours are mixed byte by byte, which holds
// for every 8-bit-a-channel surface format whatever its order of channels.
#include "surface_presenter.h"

#include <algorithm>
#include <cstring>

#include "screen_state.h"

namespace quillwork {

namespace {

// (256 - weight) / 256 of `a` and weight / 256 of `b`, in each of the four bytes.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t odd = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const std::uint32_t even = ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight)) & 0xFF00FF00u;
    return odd | even;
}

}  // namespace

std::uint32_t SurfacePresenter::colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    return surface ? SDL_MapRGB(surface->format, red, green, blue) : 0;
}

void SurfacePresenter::fit(int window_width, int window_height, int width) {
    window_width_ = window_width;
    window_height_ = window_height;
    picture_width_ = width;
    area_ = picture_area(window_width, window_height, width, scaling_);
    across_ = axis_samples(width, area_.width, scaling_);
    down_ = axis_samples(plane_height, area_.height, scaling_);
    for (auto& row : spread_) row.assign(static_cast<std::size_t>(area_.width), 0);
}

void SurfacePresenter::spread_row(const std::uint32_t* row, std::uint32_t* out) const {
    for (const AxisSample& sample : across_)
        *out++ = sample.weight == 0 ? row[sample.first] : mix(row[sample.first], row[sample.first + 1], sample.weight);
}

void SurfacePresenter::present(const std::uint32_t* colours, int width, bool damaged) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
    if (surface->w != window_width_ || surface->h != window_height_ || width != picture_width_) {
        fit(surface->w, surface->h, width);
        damaged = true;
    }
    if (area_.width <= 0 || area_.height <= 0) return;

    // The picture rows that differ from what the window shows.
    std::vector<bool> changed(plane_height, damaged);
    if (shown_.size() != static_cast<std::size_t>(plane_width) * plane_height) {
        shown_.assign(static_cast<std::size_t>(plane_width) * plane_height, 0);
        std::fill(changed.begin(), changed.end(), true);
    }
    for (int y = 0; y < plane_height; ++y) {
        std::uint32_t* was = shown_.data() + static_cast<std::ptrdiff_t>(y) * plane_width;
        const std::uint32_t* now = colours + static_cast<std::ptrdiff_t>(y) * plane_width;
        if (std::memcmp(was, now, static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0) continue;
        std::memcpy(was, now, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        changed[static_cast<std::size_t>(y)] = true;
    }

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (damaged) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    spread_from_[0] = spread_from_[1] = -1;
    const auto spread = [&](int picture_row) -> const std::uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (spread_from_[i] == picture_row) return spread_[i].data();
        const int slot = spread_from_[0] < spread_from_[1] ? 0 : 1;  // rows come in order: drop the older
        spread_row(colours + static_cast<std::ptrdiff_t>(picture_row) * plane_width, spread_[slot].data());
        spread_from_[slot] = picture_row;
        return spread_[slot].data();
    };
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    int first_drawn = -1, last_drawn = -1;
    for (int y = 0; y < area_.height; ++y) {
        const AxisSample& sample = down_[static_cast<std::size_t>(y)];
        const bool mixed = sample.weight != 0;
        if (!changed[sample.first] && !(mixed && changed[sample.first + 1u])) continue;
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(area_.y + y) * surface->pitch) + area_.x;
        const std::uint32_t* upper = spread(sample.first);
        if (!mixed) {
            std::memcpy(out, upper, static_cast<std::size_t>(area_.width) * sizeof(std::uint32_t));
        } else {
            const std::uint32_t* lower = spread(sample.first + 1);
            for (int x = 0; x < area_.width; ++x) out[x] = mix(upper[x], lower[x], sample.weight);
        }
        if (first_drawn < 0) first_drawn = y;
        last_drawn = y;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (damaged) {
        SDL_UpdateWindowSurface(window_);
    } else if (first_drawn >= 0) {
        const SDL_Rect band{area_.x, area_.y + first_drawn, area_.width, last_drawn - first_drawn + 1};
        SDL_UpdateWindowSurfaceRects(window_, &band, 1);
    }
}

}  // namespace quillwork
