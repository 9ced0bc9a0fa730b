// The window: SDL2's renderer with one streaming texture of the plane, stretched to a 640×480
// logical area (the 4:3 screen, pixels 2.4 times as tall as wide in 640×200) that SDL
// letterboxes into the window. The default size is the largest whole multiple of 640×480
// that fits the desktop.
#include "sdl_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "backends.h"
#include "shared/palette.h"
#include "sdl_keys.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr int shown_width = 640, shown_height = 480;  // the 4:3 screen, in logical pixels
constexpr auto blink_half_period = 266ms;             // the cursor is lit, then dark, this long
constexpr int title_bar_allowance = 48;               // desktop height kept for the window's frame

std::uint32_t argb(Rgb colour) {
    return 0xFF000000u | static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

[[noreturn]] void no_window(const std::string& what) { throw DisplayUnavailable(no_window_message(what)); }

}  // namespace

SdlDisplay::SdlDisplay(const std::string& title, KeyInbox& inbox, FramePacer& frames)
    : inbox_(inbox), frames_(frames), colours_(static_cast<std::size_t>(plane_width) * plane_height) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM keep their usual meaning
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    start_video();
    int scale = 1;
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0)
        scale = std::max(1, std::min(desktop.w / shown_width, (desktop.h - title_bar_allowance) / shown_height));
    // Hidden until the renderer or the surface is settled: SDL may make the window anew for a
    // GL renderer, and nobody should meet the first one.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, shown_width * scale,
                               shown_height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (window_ != nullptr && renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, plane_width, plane_height);
    if (texture_ == nullptr) {
        const std::string error = SDL_GetError();
        close();
        no_window(error);
    }
    if (renderer_draws_in_software(renderer_)) {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the surface itself, not a texture again
        surface_.emplace(window_);
        if (SDL_GetWindowSurface(window_) == nullptr) {
            const std::string error = SDL_GetError();
            close();
            no_window(error);
        }
    } else {
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_RenderSetLogicalSize(renderer_, shown_width, shown_height);
    }
    SDL_SetWindowMinimumSize(window_, shown_width / 2, shown_height / 2);
    SDL_ShowWindow(window_);
    read_refresh_rate();
    SDL_StartTextInput();
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when it finds no desktop; those
// count as no window unless SDL_VIDEODRIVER asks for them by name.
void SdlDisplay::start_video() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = asked != nullptr && *asked != '\0';
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!chosen && !desktop) SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");  // only a console of its own is left
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        no_window(desktop || chosen ? SDL_GetError() : "neither DISPLAY nor WAYLAND_DISPLAY is set");
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        no_window("SDL found no desktop, only its " + driver + " driver");
    }
}

bool desktop_reachable() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const int error_output = ::dup(2), nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) ::dup2(nowhere, 2);
    bool reached = true;
    try {
        SdlDisplay::start_video();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } catch (const DisplayUnavailable&) {
        reached = false;
    }
    if (error_output >= 0) ::dup2(error_output, 2);
    for (const int fd : {error_output, nowhere})
        if (fd >= 0) ::close(fd);
    return reached;
}

SdlDisplay::~SdlDisplay() { close(); }

void SdlDisplay::close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::read_refresh_rate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    frames_.set_refresh_rate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void SdlDisplay::gather_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlDisplay::wait_for_event(RealClock::time_point until) {
    const auto now = RealClock::now();
    if (until <= now) return;
    // Whole milliseconds, rounded up, so a short wait sleeps instead of spinning.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<long long>(milliseconds, 1000)))) {
        handle(event);
        gather_events();
    }
}

void SdlDisplay::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            inbox_.window_closed();
            SDL_HideWindow(window_);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                inbox_.window_closed();
                SDL_HideWindow(window_);
            } else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                read_refresh_rate();
                damaged_ = true;
            } else {
                damaged_ = true;  // exposed, resized, restored: draw it again
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
            if (key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0)) {
                if (!event.key.repeat) toggle_full_screen();
            } else if (key.sym == SDLK_F12) {
                if (!event.key.repeat) inbox_.request_screenshot();
            } else if (key.sym == SDLK_F9) {
                if (!event.key.repeat) inbox_.toggle_recording();
            } else if (std::string pressed = pc_key_for_press(key); !pressed.empty()) {
                inbox_.press(std::move(pressed));
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (std::string& typed : pc_keys_for_text(event.text.text)) inbox_.press(std::move(typed));
            break;
        default:
            break;
    }
}

void SdlDisplay::toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    damaged_ = true;
}

bool SdlDisplay::cursor_lit(const Screen& screen, RealClock::time_point now) const {
    return screen.input_cursor && ((now - blink_start_) / blink_half_period) % 2 == 0;
}

bool SdlDisplay::needs_present(const Screen& screen, RealClock::time_point now) const {
    const bool lit = cursor_lit(screen, now);
    const bool cursor_changed = lit != shown_cursor_.has_value() || (lit && !(*screen.input_cursor == *shown_cursor_));
    return damaged_ || screen.version != shown_version_ || screen.mode != shown_mode_ || cursor_changed;
}

void SdlDisplay::present_if_due(const Screen& screen) {
    const auto now = RealClock::now();
    if (!needs_present(screen, now) || !frames_.due(now)) return;
    present(screen, cursor_lit(screen, now));
    frames_.presented(now);
}

RealClock::time_point SdlDisplay::next_present(const Screen& screen) const {
    const auto now = RealClock::now();
    if (needs_present(screen, now)) return std::max(now, frames_.next_frame());
    if (!screen.input_cursor) return RealClock::time_point::max();
    return blink_start_ + ((now - blink_start_) / blink_half_period + 1) * blink_half_period;
}

void SdlDisplay::present(const Screen& screen, bool lit) {
    std::array<std::uint32_t, 4> colour_of{};
    const auto palette = palette_for(screen.mode);
    for (std::size_t i = 0; i < colour_of.size(); ++i)
        colour_of[i] = surface_ ? surface_->colour(palette[i].red, palette[i].green, palette[i].blue) : argb(palette[i]);
    const int width = screen.pixel_width();
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* row = screen.row(y);
        std::uint32_t* out = colours_.data() + static_cast<std::ptrdiff_t>(y) * plane_width;
        for (int x = 0; x < width; ++x) out[x] = colour_of[row[x] & 3];
    }
    if (lit) {  // the PC's text cursor: the two bottom lines of the cell, in the text colour
        const CellPosition at = *screen.input_cursor;
        const int cell_width = screen.cell_width();
        for (int line = 6; line < 8; ++line) {
            std::uint32_t* out = colours_.data() + static_cast<std::ptrdiff_t>((at.row - 1) * 8 + line) * plane_width;
            std::fill_n(out + (at.column - 1) * cell_width, cell_width, colour_of[screen.mode == 1 ? 3 : 1]);
        }
    }
    if (surface_) {
        surface_->present(colours_.data(), width, plane_height, damaged_);
    } else {
        SDL_UpdateTexture(texture_, nullptr, colours_.data(), plane_width * static_cast<int>(sizeof(std::uint32_t)));
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect picture{0, 0, width, plane_height};
        SDL_RenderCopy(renderer_, texture_, &picture, nullptr);
        SDL_RenderPresent(renderer_);
    }
    damaged_ = false;
    shown_version_ = screen.version;
    shown_mode_ = screen.mode;
    shown_cursor_ = lit ? screen.input_cursor : std::nullopt;
}

}  // namespace quillwork
