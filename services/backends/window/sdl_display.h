// An SDL2 window showing the machine's picture: the 640×200 or 320×200 plane scaled into the
// 4:3 shape of the old monitor as QUILLWORK_SCALE says, letterboxed in a resizable window that
// remembers its size and place, with the blinking line-input cursor and the display's notices
// laid over it. The display's keys do what their table says in the window (Alt+Enter and F11
// toggle full screen, F12 asks for a screenshot, F9 starts or stops a recording and Pause
// freezes the program until the next key); the other keys go to a KeyInbox as PC key texts.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "full_screen.h"
#include "shared/pointer_change.h"
#include "renderer_presenter.h"
#include "shared/display_keys.h"
#include "shared/frame.h"
#include "shared/frame_pacer.h"
#include "shared/key_inbox.h"
#include "surface_presenter.h"
#include "window_memory.h"

namespace quillwork {

class SdlDisplay {
public:
    // Opens the window titled with the program's name; throws DisplayUnavailable when none can
    // be opened.
    SdlDisplay(const DisplaySettings& settings, KeyInbox& inbox, FramePacer& frames);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Handles every waiting window event. After Pause it returns only once a key resumed the
    // program or the window was closed.
    void gather_events();
    // Sleeps until `until` or the next window event, whichever is first (then handles events).
    void wait_for_event(RealClock::time_point until);
    // Presents the picture if it (or the blinking cursor, or a notice) changed and a frame is due.
    void present_if_due(const Screen& screen);
    // When present_if_due has something to do next: a held-back frame, the cursor's next blink
    // or a notice's end; time_point::max() when nothing is to be shown.
    RealClock::time_point next_present(const Screen& screen) const;

    // A few words after the program's name in the title ("press any key to close"); empty: the
    // name alone.
    void set_title_note(const std::string& note);
    // Called for the left mouse button (or a finger) going down, moving while down and coming
    // up over the window, with the picture pixel under it (off the picture outside it).
    using Pointer = PointerChange;
    void on_pointer(std::function<void(Pointer, int x, int y)> pointer) { pointer_ = std::move(pointer); }
    // The file shown or last saved, by its host path: the title names it.
    void set_document(const std::string& host_path);
    // The host path of the oldest file dropped on the window and not yet taken, or none.
    std::optional<std::string> take_dropped_file();
    // Called with true when Pause freezes the program and with false when it resumes.
    void on_pause(std::function<void(bool paused)> pause_tones) { pause_tones_ = std::move(pause_tones); }

private:
    static void start_video();
    friend bool desktop_reachable();
    void open_window();
    void choose_presenter();
    void close();
    void handle(const SDL_Event& event);
    void handle_key(const SDL_Keysym& key, bool repeat);
    void act(DisplayAction action);
    void handle_pointer(Pointer change, int window_x, int window_y);
    void closed_by_user();
    void take_drop(char* host_path);
    void keep_smallest_size();
    void hold_while_paused();
    void show_title();
    void read_refresh_rate();
    void present(const Screen& screen, RealClock::time_point now);

    std::string program_name_;
    Scaling scaling_;
    KeyInbox& inbox_;
    FramePacer& frames_;
    WindowMemory memory_;
    SDL_Window* window_ = nullptr;
    std::optional<FullScreen> full_screen_;
    std::unique_ptr<RendererPresenter> renderer_;  // where GL draws on a GPU
    std::optional<SurfacePresenter> surface_;      // elsewhere: the window's own surface
    FrameComposer composer_{CursorBlink::blinking};  // what the window shows now
    std::vector<std::uint32_t> colours_;             // the frame's, one per pixel of the 640×200 plane
    std::string title_note_;
    std::string document_;                 // the file the title names, or empty
    std::deque<std::string> dropped_;      // host paths of files dropped, oldest first
    std::function<void(bool)> pause_tones_;
    std::function<void(Pointer, int, int)> pointer_;
    bool paused_ = false;
    bool drop_text_ = false;  // the typed text of the key that resumed is not passed on
    const Screen* last_screen_ = nullptr;
};

}  // namespace quillwork
