// The picture of a recording: its size in GIF pixels, set by the mode of its first frame and
// the scale, and how the plane of each mode fills it, in one colour table for every mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gif_file.h"
#include "screen_state.h"

namespace quillwork {

class RecordingCanvas {
public:
    // A recording whose first frame is `first_width` pixels wide (320 or 640), at `scale` 1..4:
    // each pixel of that mode becomes `scale` GIF pixels across, and as many down in the
    // 320-wide mode 1; in the 640-wide modes twice as many down from scale 2 on, for the 4:3
    // shape (scale 1 keeps one GIF pixel per screen pixel).
    RecordingCanvas(int first_width, int scale);

    int width() const { return width_; }
    int height() const { return height_; }
    // The colours of every mode: black, light cyan, light magenta, white, light grey; then
    // unused entries and the transparent index.
    static std::array<GifColour, GifFile::colour_count> colours();

    // The screen's plane as the recording shows it: width() colour indices for each of the 200
    // plane rows (a GIF row shows plane row y × 200 / height()). A plane of the other width is
    // fitted across by nearest neighbour.
    void sample(const Screen& screen, std::vector<std::uint8_t>& picture) const;
    // The smallest rectangle of GIF pixels where two samples differ; width 0 when none.
    GifRectangle changed(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now) const;
    // `line` for GIF row y, columns left..left + width - 1 of `now`; with `transparent`, the
    // transparent index wherever `before` shows the same colour.
    void row(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now, int left, int width, int y,
             bool transparent, std::uint8_t* line) const;

private:
    int width_;
    int height_;
    std::vector<int> columns_of_320_, columns_of_640_;  // the plane column each GIF column shows
};

}  // namespace quillwork
