// What the window remembers between runs: its size, its place and whether it was full screen,
// one small file per program under $XDG_STATE_HOME/quillwork/ (~/.local/state/quillwork/ when
// that is unset). Each open window also holds one of a few numbered places (a lock on a file
// there, let go by the system however the program ends), so a second window opened beside a
// first is offset from it instead of lying exactly on top.
#pragma once

#include <optional>
#include <string>

namespace quillwork {

// The suite's state folder, $XDG_STATE_HOME/quillwork (~/.local/state/quillwork when that is
// unset); empty without either.
std::string state_directory();

struct WindowPlace {
    int x = 0, y = 0;           // the top-left corner on the desktop, in pixels
    int width = 0, height = 0;  // the window's size when it is not full screen
    bool full_screen = false;
};

// A desktop's usable area, in pixels.
struct DesktopArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// `place` made to lie on `desktop`: no larger than it (less `frame_height` for a title bar) yet
// at least `smallest_width` × `smallest_height`, and moved in where it would reach past an edge.
WindowPlace fitted_into(WindowPlace place, const DesktopArea& desktop, int frame_height, int smallest_width,
                        int smallest_height);

class WindowMemory {
public:
    // Reads what `program_name`'s window was like last time and takes the lowest free place.
    explicit WindowMemory(const std::string& program_name);
    ~WindowMemory();
    WindowMemory(const WindowMemory&) = delete;
    WindowMemory& operator=(const WindowMemory&) = delete;

    // The last run's window, when there was one and its file reads well.
    const std::optional<WindowPlace>& recalled() const { return recalled_; }
    // 0 for the first window open, 1 for the next, ...: how far this one steps aside.
    int place_number() const { return place_number_; }
    // Keeps `place` for the next run (the file is replaced whole). Failures are silent: a
    // window that forgets is no reason to trouble the user.
    void remember(const WindowPlace& place) const;

private:
    std::string directory_;  // empty: nowhere to keep anything
    std::string file_;
    std::optional<WindowPlace> recalled_;
    int place_number_ = 0;
    int place_lock_ = -1;  // the descriptor that holds the place, or -1
};

}  // namespace quillwork
