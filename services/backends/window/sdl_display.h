// An SDL2 window showing the machine's picture: the 640×200 or 320×200 plane scaled
// nearest-neighbour into the 4:3 shape of the old monitor, letterboxed in a resizable window,
// with the blinking line-input cursor laid over it. Alt+Enter and F11 toggle full screen,
// F12 asks for a screenshot and F9 starts or stops a recording; the other keys go to a
// KeyInbox as PC key texts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/frame_pacer.h"
#include "shared/key_inbox.h"
#include "surface_presenter.h"

namespace quillwork {

// Whether a window could open here now (SDL reaches a desktop, or SDL_VIDEODRIVER names a
// driver), asked without opening one and without SDL's or Xlib's messages on standard error.
bool desktop_reachable();

class SdlDisplay {
public:
    // Opens the window titled `title`; throws DisplayUnavailable when none can be opened.
    SdlDisplay(const std::string& title, KeyInbox& inbox, FramePacer& frames);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Handles every waiting window event.
    void gather_events();
    // Sleeps until `until` or the next window event, whichever is first (then handles events).
    void wait_for_event(RealClock::time_point until);
    // Presents the picture if it (or the blinking cursor) changed and a frame is due.
    void present_if_due(const Screen& screen);
    // When present_if_due has something to do next: a held-back frame or the cursor's next
    // blink; time_point::max() when nothing is to be shown.
    RealClock::time_point next_present(const Screen& screen) const;

private:
    static void start_video();
    friend bool desktop_reachable();
    void close();
    void handle(const SDL_Event& event);
    void toggle_full_screen();
    void read_refresh_rate();
    bool cursor_lit(const Screen& screen, RealClock::time_point now) const;
    bool needs_present(const Screen& screen, RealClock::time_point now) const;
    void present(const Screen& screen, bool lit);

    KeyInbox& inbox_;
    FramePacer& frames_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::optional<SurfacePresenter> surface_;  // instead of the renderer, where GL draws in software
    std::vector<std::uint32_t> colours_;  // ARGB, one per pixel of the 640×200 plane
    RealClock::time_point blink_start_ = RealClock::now();
    // What the window shows now.
    bool damaged_ = true;  // exposed, resized or never drawn
    std::uint64_t shown_version_ = 0;
    int shown_mode_ = -1;
    std::optional<CellPosition> shown_cursor_;  // where a lit cursor is drawn
};

}  // namespace quillwork
