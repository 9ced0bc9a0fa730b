// The frame an interactive back-end shows: the machine's plane in its mode's palette, the PC's
// line-input cursor over it (blinking, or steady where a blink would cost a picture each time)
// and the display's notice laid over its bottom-left corner. The window, the page and the
// terminal's pixel ways compose it here and only scale and present it themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"
#include "palette.h"

namespace quillwork {

// Colour numbers of a frame beyond the mode's four: the notice's letters and its bar.
constexpr std::uint8_t notice_ink = 4, notice_paper = 5;
constexpr int frame_colours = 6;

struct Frame {
    // Colour numbers, rows of `width` pixels plane_width apart; each indexes `palette`.
    std::array<std::uint8_t, plane_width * plane_height> pixels{};
    // The mode's four colours, then the notice's ink and paper.
    std::array<Rgb, frame_colours> palette{};
    int width = plane_width;  // 640, or 320 in mode 1

    const std::uint8_t* row(int y) const { return pixels.data() + y * plane_width; }
};

// Makes `frame` the plane of `screen` alone, in its mode's palette: what a dump shows.
void compose_plane(const Screen& screen, Frame& frame);

// Whether the line-input cursor blinks or stays lit.
enum class CursorBlink { blinking, steady };

// Composes frames and remembers what it composed last (the screen's version and mode, where a
// lit cursor stood, the notice), which counts as what is shown: so it can tell when a new frame
// would differ from the shown one.
class FrameComposer {
public:
    // A blinking cursor is lit for its first half period from `blink_start`.
    explicit FrameComposer(CursorBlink blink, RealClock::time_point blink_start = RealClock::now());

    // What showed the last frame was lost (exposed, resized, made anew): the next frame differs.
    void damaged() { damaged_ = true; }
    // Whether damaged() was called since the last compose(): the next frame is to be shown whole.
    bool is_damaged() const { return damaged_; }
    // While hidden (a paused program), the cursor stays dark and its blinks change nothing.
    void hide_cursor(bool hidden) { cursor_hidden_ = hidden; }

    // Whether the frame for `screen` at `now` with `notice` (empty: none) differs from the last.
    bool needs_compose(const Screen& screen, RealClock::time_point now, std::string_view notice = {}) const;
    // When the frame changes by itself next: the cursor's next blink; time_point::max() when it
    // does not blink (no line input waits, a steady or a hidden cursor).
    RealClock::time_point next_change(const Screen& screen, RealClock::time_point now) const;
    // The frame for `screen` at `now` with `notice` laid over; it then counts as shown.
    const Frame& compose(const Screen& screen, RealClock::time_point now, std::string_view notice = {});
    const Frame& frame() const { return frame_; }

private:
    bool cursor_lit(const Screen& screen, RealClock::time_point now) const;

    CursorBlink blink_;
    RealClock::time_point blink_start_;
    bool cursor_hidden_ = false;
    Frame frame_;
    // What the last frame was composed from.
    bool damaged_ = true;  // or none was composed yet
    std::uint64_t shown_version_ = 0;
    int shown_mode_ = -1;
    std::optional<CellPosition> shown_cursor_;  // where a lit cursor stands
    std::string shown_notice_;
};

}  // namespace quillwork
