// Full screen both ways. Without a manager nothing answers SDL's request (the window keeps its
// size while SDL believes it full screen), so the manager is asked about each time: one may
// have started or gone since.
#include "full_screen.h"

#include "x11_desktop.h"

namespace quillwork {

FullScreen::FullScreen(SDL_Window* window) : window_(window) { window_changed(); }

// The place is the frame's, where a manager draws one, as a new window is placed by its frame.
void FullScreen::window_changed() {
    if (on()) return;
    const SDL_Point at = window_position(window_);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    windowed_.x = at.x - left;
    windowed_.y = at.y - top;
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void FullScreen::toggle() {
    switch (way_) {
        case Way::off: {
            window_changed();
            if (window_manager_offers_full_screen(window_)) {
                if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) way_ = Way::managed;
                return;
            }
            SDL_Rect display{};
            const int index = SDL_GetWindowDisplayIndex(window_);
            if (SDL_GetDisplayBounds(index >= 0 ? index : 0, &display) != 0) return;
            way_ = Way::desktop_sized;
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
            return;
        }
        case Way::managed:
            SDL_SetWindowFullscreen(window_, 0);
            break;
        case Way::desktop_sized:
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            break;
    }
    way_ = Way::off;
}

}  // namespace quillwork
