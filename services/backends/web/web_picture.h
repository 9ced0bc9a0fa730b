// What the page's canvas shows: the machine's plane in the mode's colours, one canvas pixel a
// screen pixel (640×200, or 320×200 in mode 1), with the blinking line-input cursor laid over
// it, and whether the canvas is behind the screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "backend.h"

namespace quillwork {

// The plane of `screen` in its mode's colours: RGBA bytes, row after row of pixel_width(),
// into `out` (room for 640 × 200 pixels).
void plane_rgba(const Screen& screen, std::uint8_t* out);

class WebPicture {
public:
    WebPicture();

    // The canvas no longer shows what it did (it was made anew, say).
    void damaged() { damaged_ = true; }
    // Whether the canvas differs from `screen` at `now` (the picture, the mode or the cursor).
    bool needs_drawing(const Screen& screen, RealClock::time_point now) const;
    // When the cursor next blinks, if line input waits; time_point::max() otherwise.
    RealClock::time_point next_blink(const Screen& screen, RealClock::time_point now) const;
    // The canvas's pixels for `screen` at `now`, RGBA bytes, row after row of pixel_width();
    // the caller hands them to the canvas and the picture counts as shown.
    const std::vector<std::uint8_t>& draw(const Screen& screen, RealClock::time_point now);

private:
    bool cursor_lit(const Screen& screen, RealClock::time_point now) const;

    std::vector<std::uint8_t> rgba_;
    RealClock::time_point blink_start_ = RealClock::now();
    bool damaged_ = true;
    std::uint64_t shown_version_ = 0;
    int shown_mode_ = -1;
    std::optional<CellPosition> shown_cursor_;
};

}  // namespace quillwork
