// Full screen and back for the window. Where a window manager offers full screen, SDL's
// desktop full screen is used; where none does (a bare X server, a manager without it), the
// window itself becomes a borderless window the size of its display, and goes back to its
// place and size afterwards. Either way the window's place while not full screen is kept.
#pragma once

#include <SDL.h>

namespace quillwork {

class FullScreen {
public:
    explicit FullScreen(SDL_Window* window);

    bool on() const { return way_ != Way::off; }
    void toggle();
    // The window moved or was resized (or is about to close): while not full screen that is its
    // place to come back to.
    void window_changed();
    // The window's place and size while not full screen, in desktop pixels.
    const SDL_Rect& windowed() const { return windowed_; }

private:
    enum class Way { off, managed, desktop_sized };
    SDL_Window* window_;
    Way way_ = Way::off;
    SDL_Rect windowed_{};
};

}  // namespace quillwork
