// The graphics screen as a picture of terminal pixels for sixel and kitty: its whole-factor scale
// in the old monitor's 4:3 shape, placed at the terminal's top left, and what changed since the
// last paint as rectangles of whole character cells (the unit in which a terminal places a picture).
#pragma once

#include <cstdint>
#include <vector>

#include "screen_state.h"
#include "shared/frame.h"
#include "terminal_probe.h"

namespace quillwork {

struct PictureScale {
    int x = 0;  // terminal pixels per screen pixel across; 0: the picture does not fit
    int y = 0;  // and down
    bool fits() const { return x > 0 && y > 0; }
};

// The whole factors that show a `width`×`height` plane in `room` pixels closest to 4:3: the
// largest within a fifth of that shape, else the one nearest it; {0, 0} when even 1×1 is too big.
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
    std::uint8_t colour_at(int x, int y) const { return frame.pixels[(y / scale.y) * plane_width + x / scale.x]; }
    int scaled_width() const { return frame.width * scale.x; }
    int scaled_height() const { return plane_height * scale.y; }
};

class PixelPicture {
public:
    // Lays the picture out for a terminal of `columns`×`rows` cells of `cell` pixels, at most
    // `limit` (unknown: no limit) and one row short of the bottom, so the terminal never scrolls.
    // False when the picture does not fit; a new layout makes the next changes() everything.
    bool lay_out(const Screen& screen, PixelSize cell, int columns, int rows, PixelSize limit);
    // The cells that differ from the last paint (all of them after forget() or a new layout),
    // merged into rectangles; the picture then counts as painted.
    std::vector<PixelRect> changes(const Screen& screen);
    void forget() { known_ = false; }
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
