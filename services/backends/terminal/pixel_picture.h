// The graphics screen as a picture of terminal pixels for sixel and kitty: in the old monitor's
// 4:3 shape, a whole factor across and its rows repeated unevenly down (each screen row takes
// its share of the height to within one terminal pixel), placed at the terminal's top left, and
// what changed since the last paint as rectangles of whole character cells (the unit in which a
// terminal places a picture).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "screen_state.h"
#include "shared/frame.h"
#include "terminal_probe.h"

namespace quillwork {

struct PictureScale {
    int x = 0;       // terminal pixels per screen pixel across; 0: the picture does not fit
    int height = 0;  // terminal pixels the screen's rows take down, all of them together
    bool fits() const { return x > 0 && height > 0; }
};

// How a `width`×`height` plane is shown in `room` pixels: the largest whole factor across whose
// picture, at 4:3, fits within 2 % of that shape; else the one nearest it (as tall as the room
// allows). Never fewer terminal pixels than screen pixels either way: {0, 0} when that cannot fit.
PictureScale choose_scale(int width, int height, PixelSize room);

// A part of the scaled picture to send: pixels from (x, y), `width`×`height` of them, which
// start at the top left of the character cell (`row`, `column`) counted from 1.
struct PixelRect {
    int x, y, width, height;
    int row, column;
};

// The picture as painted: the frame (the screen's colour numbers with the line-input cursor laid
// over, and their palette) and how it is scaled. Colour of a terminal pixel: colour_at(x, y).
struct ScaledPicture {
    const Frame& frame;
    PictureScale scale;
    std::uint8_t colour_at(int x, int y) const { return frame.pixels[screen_row(y) * plane_width + x / scale.x]; }
    int scaled_width() const { return frame.width * scale.x; }
    int scaled_height() const { return scale.height; }
    // The screen row a terminal pixel row shows, and the first terminal row of a screen row.
    int screen_row(int y) const { return y * plane_height / scale.height; }
    int first_row(int row) const { return (row * scale.height + plane_height - 1) / plane_height; }
};

class PixelPicture {
public:
    // Lays the picture out for a terminal of `columns`×`rows` cells of `cell` pixels, at most
    // `limit` (unknown: no limit) and one row short of the bottom, so the terminal never scrolls.
    // False when the picture does not fit; a new layout makes the next changes() everything.
    bool lay_out(const Screen& screen, PixelSize cell, int columns, int rows, PixelSize limit);
    // The cells that differ from the last paint (all of them after forget() or a new layout),
    // merged into rectangles; the picture then counts as painted.
    // `notice` (empty: none) is laid over the picture as in the window.
    std::vector<PixelRect> changes(const Screen& screen, std::string_view notice = {});
    void forget() { known_ = false; }
    // The terminal rows the laid-out picture covers, from the top.
    int rows_covered() const { return rows_; }
    // The screen pixel at the middle of the terminal's cell (`column`, `row`), from 1, in the
    // laid-out picture; (-1, -1) before any layout.
    std::pair<int, int> pixel_at_cell(int column, int row) const;
    // The picture of the last changes().
    ScaledPicture picture() const { return {composer_.frame(), scale_}; }

private:
    // The cursor does not blink: a blink would be a picture each time.
    FrameComposer composer_{CursorBlink::steady};
    PictureScale scale_;
    std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(plane_width * plane_height);
    PixelSize cell_;
    int columns_ = 0, rows_ = 0;  // cells the picture covers
    int mode_ = -1;
    bool known_ = false;
};

}  // namespace quillwork
