// The graphics screen as a picture of terminal pixels for sixel and kitty: its whole-factor scale
// in the old monitor's 4:3 shape, placed at the terminal's top left, and what changed since the
// last paint as rectangles of whole character cells (the unit in which a terminal places a picture).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "screen_state.h"
#include "palette.h"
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

// The picture as painted: colour numbers of the screen (with the line-input cursor laid over)
// and how they are scaled. Colour of a terminal pixel: colour_at(x, y).
struct ScaledPicture {
    std::array<std::uint8_t, plane_width * plane_height> pixels{};
    std::array<Rgb, 4> palette{};
    int width = 0;  // screen pixels: 320 or 640 by 200
    PictureScale scale;
    std::uint8_t colour_at(int x, int y) const { return pixels[(y / scale.y) * plane_width + x / scale.x]; }
    int scaled_width() const { return width * scale.x; }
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
    const ScaledPicture& picture() const { return picture_; }

private:
    void take_view(const Screen& screen);

    ScaledPicture picture_;
    std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(plane_width * plane_height);
    PixelSize cell_;
    int columns_ = 0, rows_ = 0;  // cells the picture covers
    int mode_ = -1;
    bool known_ = false;
};

}  // namespace quillwork
