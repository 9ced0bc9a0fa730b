// The window: opened where it was last time (or centred, at the largest whole multiple of
// 640×480 that fits the desktop), a step aside from any other window of the suite already
// open, and never smaller than one screen pixel per machine pixel. The picture goes through
// SDL's renderer where GL runs on a GPU and straight into the window's surface elsewhere; the
// choice is made without making a GL context that would not be used.
#include "sdl_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "picture_scaling.h"
#include "sdl_keys.h"
#include "window_backend.h"
#include "x11_desktop.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr int shown_width = 640, shown_height = 480;  // the 4:3 screen at one pixel per machine pixel
constexpr int title_bar_allowance = 48;               // desktop height kept for the window's frame
constexpr int place_step = 32;                        // how far each further window steps aside

std::uint32_t argb(Rgb colour) {
    return 0xFF000000u | static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

[[noreturn]] void no_window(const std::string& what) { throw DisplayUnavailable(no_window_message(what)); }

bool is_modifier(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
        case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// The usable area of the display that holds (x, y), if one does.
std::optional<SDL_Rect> display_holding(int x, int y) {
    for (int index = 0; index < SDL_GetNumVideoDisplays(); ++index) {
        SDL_Rect bounds{};
        const SDL_Point corner{x, y};
        if (SDL_GetDisplayUsableBounds(index, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) return bounds;
    }
    return std::nullopt;
}

}  // namespace

std::string no_window_message(const std::string& reason) {
    return "no window can be opened (" + reason +
           "). The graphics screens are shown by any of: a desktop; `ssh -X` from one; a terminal, with the "
           "program started from it and QUILLWORK_DISPLAY unset or terminal (a terminal with sixel or kitty graphics "
           "shows the exact picture, any UTF-8 terminal shows it in character cells); or, for a picture of a "
           "scripted run, QUILLWORK_DISPLAY=headless with a key script in QUILLWORK_KEYS and QUILLWORK_SCREEN=picture.png";
}

SdlDisplay::SdlDisplay(const DisplaySettings& settings, KeyInbox& inbox, FramePacer& frames)
    : program_name_(settings.program_name),
      scaling_(settings.scaling),
      inbox_(inbox),
      frames_(frames),
      memory_(settings.program_name),
      colours_(static_cast<std::size_t>(plane_width) * plane_height) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM keep their usual meaning
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    start_video();
    open_window();
    watch_display_connection(window_);
    choose_presenter();
    SDL_SetWindowMinimumSize(window_, shown_width, shown_height);
    SDL_ShowWindow(window_);
    full_screen_.emplace(window_);
    if (memory_.recalled() && memory_.recalled()->full_screen) full_screen_->toggle();
    read_refresh_rate();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to hear of the window destroyed by another client
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
}

// SDL falls back on drivers that show nothing (offscreen, dummy) when it finds no desktop; those
// count as no window unless SDL_VIDEODRIVER asks for them by name.
void SdlDisplay::start_video() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = asked != nullptr && *asked != '\0';
    const bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!chosen && !desktop) SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");  // only a console of its own is left
    let_display_errors_pass();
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


// Hidden until the presenter is settled: SDL may make the window anew for a GL renderer, and
// nobody should meet the first one.
void SdlDisplay::open_window() {
    SDL_Rect desktop{0, 0, shown_width, shown_height + title_bar_allowance};
    SDL_GetDisplayUsableBounds(0, &desktop);
    const int scale = std::max(1, std::min(desktop.w / shown_width, (desktop.h - title_bar_allowance) / shown_height));
    int width = shown_width * scale, height = shown_height * scale;
    int x = desktop.x + (desktop.w - width) / 2, y = desktop.y + (desktop.h - height) / 2;
    if (const auto& last = memory_.recalled()) {  // on the desktop it opens on, whole, and a pixel a pixel at least
        const auto holder = display_holding(last->x, last->y);
        const SDL_Rect on = holder.value_or(desktop);
        WindowPlace place = *last;
        if (!holder) place.x = x, place.y = y;
        place = fitted_into(place, {on.x, on.y, on.w, on.h}, title_bar_allowance, shown_width, shown_height);
        x = place.x, y = place.y, width = place.width, height = place.height;
    }
    const int step = place_step * memory_.place_number();
    window_ = SDL_CreateWindow(program_name_.c_str(), x + step, y + step, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        const std::string error = SDL_GetError();
        close();
        no_window(error);
    }
}

// SDL_RENDER_DRIVER, when set, asks for the renderer by name and gets it.
void SdlDisplay::choose_presenter() {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const bool renderer_asked = asked != nullptr && *asked != '\0';
    if (renderer_asked || gl_on_gpu_likely(window_)) {
        renderer_ = RendererPresenter::create(window_, scaling_);
        if (renderer_ && !renderer_asked && renderer_->draws_in_software()) renderer_.reset();
        if (renderer_) return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the surface itself, not a texture again
    surface_.emplace(window_, scaling_);
    if (SDL_GetWindowSurface(window_) == nullptr) {
        const std::string error = SDL_GetError();
        close();
        no_window(error);
    }
}

SdlDisplay::~SdlDisplay() {
    if (window_ != nullptr && full_screen_) {
        full_screen_->window_changed();
        const SDL_Rect& place = full_screen_->windowed();
        WindowPlace kept{place.x, place.y, place.w, place.h, full_screen_->on()};
        if (memory_.place_number() != 0) {  // only the first window says where windows go
            kept.x = memory_.recalled() ? memory_.recalled()->x : kept.x - place_step * memory_.place_number();
            kept.y = memory_.recalled() ? memory_.recalled()->y : kept.y - place_step * memory_.place_number();
        }
        memory_.remember(kept);
    }
    close();
}

void SdlDisplay::close() {
    renderer_.reset();
    surface_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::read_refresh_rate() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    frames_.set_refresh_rate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void SdlDisplay::set_title_note(const std::string& note) {
    title_note_ = note;
    show_title();
}

// "house.tpd - tilepad: paused": the file shown first, as desktops name documents.
void SdlDisplay::show_title() {
    const std::string& note = paused_ ? std::string("paused") : title_note_;
    std::string title = document_.empty() ? program_name_ : document_ + " - " + program_name_;
    if (!note.empty()) title += ": " + note;
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlDisplay::gather_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (paused_) hold_while_paused();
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

// The program stands still in here: its clock, its tones and its picture. The window is still
// drawn again when exposed, screenshots are taken and notices come and go.
void SdlDisplay::hold_while_paused() {
    show_title();
    if (pause_tones_) pause_tones_(true);
    composer_.hide_cursor(true);
    if (last_screen_ != nullptr) present(*last_screen_, RealClock::now());  // the picture as it stands, not the last frame shown
    while (paused_ && !inbox_.window_was_closed()) {
        if (last_screen_ != nullptr) inbox_.take_due_screenshots(*last_screen_);
        const auto now = RealClock::now();
        if (last_screen_ != nullptr && composer_.needs_compose(*last_screen_, now, inbox_.notice().shown(now)))
            present(*last_screen_, now);
        const auto wake = std::min(inbox_.notice().next_change(now), now + 1s);
        SDL_Event event;
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(milliseconds, 1)))) handle(event);
    }
    composer_.hide_cursor(false);
    paused_ = false;
    if (pause_tones_) pause_tones_(false);
    show_title();
}

void SdlDisplay::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_by_user();
            break;
        case SDL_SYSWMEVENT:
            if (destroys_window(*event.syswm.msg, window_)) closed_by_user();
            break;
        case SDL_DROPFILE:
            take_drop(event.drop.file);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_by_user();
            } else if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                read_refresh_rate();
                composer_.damaged();
            } else {
                if (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    full_screen_->window_changed();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keep_smallest_size();
                composer_.damaged();  // exposed, resized, restored: draw it again
            }
            break;
        case SDL_KEYDOWN:
            handle_key(event.key.keysym, event.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                handle_pointer(event.type == SDL_MOUSEBUTTONDOWN ? Pointer::press : Pointer::release, event.button.x,
                               event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0) handle_pointer(Pointer::drag, event.motion.x, event.motion.y);
            break;
        case SDL_TEXTINPUT:
            if (paused_ || drop_text_) break;
            for (std::string& typed : pc_keys_for_text(event.text.text)) inbox_.press(std::move(typed));
            break;
        default:
            break;
    }
}

// The close button, the window manager's close, or the window destroyed by another client
// (xdotool windowclose): all end the program the same way.
void SdlDisplay::closed_by_user() {
    if (inbox_.window_was_closed()) return;
    inbox_.window_closed();
    SDL_HideWindow(window_);
}

void SdlDisplay::take_drop(char* host_path) {
    if (host_path == nullptr) return;
    dropped_.emplace_back(host_path);
    SDL_free(host_path);
}

std::optional<std::string> SdlDisplay::take_dropped_file() {
    if (dropped_.empty()) return std::nullopt;
    std::string path = std::move(dropped_.front());
    dropped_.pop_front();
    return path;
}

// A window manager keeps the window from shrinking below one screen pixel a machine pixel;
// without one the window does it itself.
void SdlDisplay::keep_smallest_size() {
    if (full_screen_->on()) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width < shown_width || height < shown_height)
        SDL_SetWindowSize(window_, std::max(width, shown_width), std::max(height, shown_height));
}

void SdlDisplay::set_document(const std::string& host_path) {
    const std::size_t slash = host_path.find_last_of('/');
    document_ = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
    show_title();
}

// The display's keys (shared/display_keys.cpp) act here, the rest go to the program.
void SdlDisplay::handle_key(const SDL_Keysym& key, bool repeat) {
    drop_text_ = false;
    const std::optional<DisplayAction> action = display_action(in_window, display_press_for(key));
    if (action && kept_while_paused(*action)) {
        if (!repeat) act(*action);
    } else if (paused_) {
        if (is_modifier(key.sym)) return;
        paused_ = false;  // any other key resumes, and goes no further
        drop_text_ = true;
    } else if (action) {
        if (!repeat) act(*action);
    } else if (std::string pressed = pc_key_for_press(key); !pressed.empty()) {
        inbox_.press(std::move(pressed));
    }
}

void SdlDisplay::act(DisplayAction action) {
    switch (action) {
        case DisplayAction::full_screen:
            full_screen_->toggle();
            composer_.damaged();
            break;
        case DisplayAction::screenshot: inbox_.request_screenshot(); break;
        case DisplayAction::recording: inbox_.toggle_recording(); break;
        case DisplayAction::pause: paused_ = true; break;
        case DisplayAction::leave_screen: break;  // the page's alone
        case DisplayAction::repaint: break;       // the terminal's alone
    }
}

// The mouse's window points (fewer than the window's pixels on a high-density display) to the
// window's pixels, where the picture's area is reckoned, and on to picture pixels.
void SdlDisplay::handle_pointer(Pointer change, int window_x, int window_y) {
    if (!pointer_ || last_screen_ == nullptr || (paused_ && change != Pointer::release)) return;
    int points_wide = 0, points_high = 0, pixels_wide = 0, pixels_high = 0;
    SDL_GetWindowSize(window_, &points_wide, &points_high);
    SDL_GetWindowSizeInPixels(window_, &pixels_wide, &pixels_high);
    if (points_wide <= 0 || points_high <= 0) return;
    const int x = window_x * pixels_wide / points_wide, y = window_y * pixels_high / points_high;
    const int picture_width = last_screen_->pixel_width();
    const PicturePoint at = picture_point(picture_area(pixels_wide, pixels_high, picture_width, scaling_), picture_width, x, y);
    pointer_(change, at.x, at.y);
}

void SdlDisplay::present_if_due(const Screen& screen) {
    last_screen_ = &screen;
    const auto now = RealClock::now();
    if (!composer_.needs_compose(screen, now, inbox_.notice().shown(now)) || !frames_.due(now)) return;
    present(screen, now);
    frames_.presented(now);
}

RealClock::time_point SdlDisplay::next_present(const Screen& screen) const {
    const auto now = RealClock::now();
    if (composer_.needs_compose(screen, now, inbox_.notice().shown(now))) return std::max(now, frames_.next_frame());
    return std::min(inbox_.notice().next_change(now), composer_.next_change(screen, now));
}

// The frame's colour numbers become the surface's (or the renderer's ARGB) colours.
void SdlDisplay::present(const Screen& screen, RealClock::time_point now) {
    const bool whole = composer_.is_damaged();
    const Frame& frame = composer_.compose(screen, now, inbox_.notice().shown(now));
    std::array<std::uint32_t, frame_colours> colour_of{};
    for (std::size_t i = 0; i < colour_of.size(); ++i) {
        const Rgb colour = frame.palette[i];
        colour_of[i] = surface_ ? surface_->colour(colour.red, colour.green, colour.blue) : argb(colour);
    }
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* row = frame.row(y);
        std::uint32_t* out = colours_.data() + static_cast<std::ptrdiff_t>(y) * plane_width;
        for (int x = 0; x < frame.width; ++x) out[x] = colour_of[row[x]];
    }
    if (surface_)
        surface_->present(colours_.data(), frame.width, whole);
    else
        renderer_->present(colours_.data(), frame.width);
}

}  // namespace quillwork
