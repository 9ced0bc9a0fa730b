// The picture of a recording: its size in GIF pixels, set by the mode of its first frame and
// the scale, and how the plane of each mode fills it, in one colour table for every mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gif_file.h"
#include "screen_state.h"

namespace quillwork {

// The screen's picture at one moment: the mode and its plane's colour numbers.
struct RecordingSample {
    int mode = -1;
    int width = 0;                     // pixels of the plane in that mode, 320 or 640
    std::vector<std::uint8_t> pixels;  // width × 200, row by row
    bool operator==(const RecordingSample&) const = default;
};

class RecordingCanvas {
public:
    // A recording whose first frame is `first_width` pixels wide (320 or 640), at `scale` 1..4:
    // each pixel of that mode becomes `scale` GIF pixels across, and as many down in the
    // 320-wide mode 1; in the 640-wide modes twice as many down from scale 2 on, for the 4:3
    // shape (scale 1 keeps one GIF pixel per screen pixel). A plane of the other width is
    // fitted across by nearest neighbour.
    RecordingCanvas(int first_width, int scale);

    int width() const { return width_; }
    int height() const { return height_; }
    // The colours of every mode: black, light cyan, light magenta, white, light grey; then
    // unused entries and the transparent index.
    static std::array<GifColour, GifFile::colour_count> colours();

    // The screen's picture now.
    static void sample(const Screen& screen, RecordingSample& into);
    // The smallest rectangle of GIF pixels whose colours differ between two samples (all of
    // them across a change of mode); width 0 when none.
    GifRectangle changed(const RecordingSample& before, const RecordingSample& now) const;
    // `line` for GIF row y, columns left..left + width - 1 of `now`; with `transparent`, the
    // transparent index wherever `before` shows the same colour.
    void row(const RecordingSample& before, const RecordingSample& now, int left, int width, int y, bool transparent,
             std::uint8_t* line) const;

private:
    const std::vector<int>& columns_for(int plane_columns) const;

    int width_;
    int height_;
    std::vector<int> columns_of_320_, columns_of_640_;  // the plane column each GIF column shows
    mutable std::vector<std::uint8_t> below_;  // row()'s line of the frame below
};

}  // namespace quillwork
