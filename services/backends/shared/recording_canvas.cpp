// The recording's picture. A sample is a copy of the plane and its mode, so taking one costs
// a copy of 128 kB at most and comparing two a comparison of rows; the fitting to the GIF's
// size and the colours are worked out only for the changed rectangle, as its rows are
// encoded. The colours are the machine's own, one table for all modes, so a mode switch in a
// recording needs no second table.
#include "recording_canvas.h"

#include <algorithm>
#include <cstring>

#include "palette.h"

namespace quillwork {

namespace {

constexpr std::array<GifColour, GifFile::colour_count> table = {{
    {0x00, 0x00, 0x00}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF},
    {0xAA, 0xAA, 0xAA}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00},
}};

// The table's index of each colour number of `mode`.
std::array<std::uint8_t, 4> indices_for(int mode) {
    std::array<std::uint8_t, 4> indices{};
    const auto palette = palette_for(mode);
    for (std::size_t number = 0; number < indices.size(); ++number)
        for (std::uint8_t i = 0; i < GifFile::transparent_index; ++i)
            if (table[i].red == palette[number].red && table[i].green == palette[number].green && table[i].blue == palette[number].blue) {
                indices[number] = i;
                break;
            }
    return indices;
}

std::vector<int> column_map(int plane_columns, int gif_columns) {
    std::vector<int> columns(static_cast<std::size_t>(gif_columns));
    for (int x = 0; x < gif_columns; ++x) columns[static_cast<std::size_t>(x)] = x * plane_columns / gif_columns;
    return columns;
}

}  // namespace

RecordingCanvas::RecordingCanvas(int first_width, int scale)
    : width_(first_width * scale),
      height_(plane_height * (first_width == plane_width && scale > 1 ? 2 * scale : scale)),
      columns_of_320_(column_map(plane_width / 2, width_)),
      columns_of_640_(column_map(plane_width, width_)) {}

std::array<GifColour, GifFile::colour_count> RecordingCanvas::colours() { return table; }

const std::vector<int>& RecordingCanvas::columns_for(int plane_columns) const {
    return plane_columns == plane_width ? columns_of_640_ : columns_of_320_;
}

void RecordingCanvas::sample(const Screen& screen, RecordingSample& into) {
    into.mode = screen.mode;
    into.width = screen.pixel_width();
    into.pixels.resize(static_cast<std::size_t>(into.width) * plane_height);
    for (int y = 0; y < plane_height; ++y)
        std::memcpy(into.pixels.data() + static_cast<std::ptrdiff_t>(y) * into.width, screen.row(y), static_cast<std::size_t>(into.width));
}

GifRectangle RecordingCanvas::changed(const RecordingSample& before, const RecordingSample& now) const {
    if (before.mode != now.mode) return {0, 0, width_, height_};
    const int width = now.width;
    const auto row_of = [width](const RecordingSample& sample, int y) { return sample.pixels.data() + static_cast<std::ptrdiff_t>(y) * width; };
    const auto differs = [&](int y) { return std::memcmp(row_of(before, y), row_of(now, y), static_cast<std::size_t>(width)) != 0; };
    int top = 0, bottom = plane_height - 1;
    while (top < plane_height && !differs(top)) ++top;
    if (top == plane_height) return {};
    while (!differs(bottom)) --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = row_of(before, y);
        const std::uint8_t* b = row_of(now, y);
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    // The GIF columns that show plane columns left..right: from the first whose plane column
    // is left to the last whose plane column is right.
    const std::vector<int>& columns = columns_for(width);
    const int first = static_cast<int>(std::lower_bound(columns.begin(), columns.end(), left) - columns.begin());
    const int last = static_cast<int>(std::upper_bound(columns.begin(), columns.end(), right) - columns.begin()) - 1;
    const int rows_per_plane_row = height_ / plane_height;
    return {first, top * rows_per_plane_row, std::max(last - first + 1, 1), (bottom - top + 1) * rows_per_plane_row};
}

void RecordingCanvas::row(const RecordingSample& before, const RecordingSample& now, int left, int width, int y,
                          bool transparent, std::uint8_t* line) const {
    static const std::array<std::array<std::uint8_t, 4>, 3> indices = {indices_for(0), indices_for(1), indices_for(2)};
    const int plane_row = y / (height_ / plane_height);
    const auto fill = [&](const RecordingSample& sample, std::uint8_t* out) {
        const auto& colour = indices[static_cast<std::size_t>(sample.mode)];
        const std::uint8_t* plane = sample.pixels.data() + static_cast<std::ptrdiff_t>(plane_row) * sample.width;
        if (sample.width == width_) {  // one GIF column for each plane column
            for (int x = 0; x < width; ++x) out[x] = colour[plane[left + x] & 3];
            return;
        }
        const int* columns = columns_for(sample.width).data() + left;
        for (int x = 0; x < width; ++x) out[x] = colour[plane[columns[x]] & 3];
    };
    fill(now, line);
    if (!transparent) return;
    below_.resize(static_cast<std::size_t>(width));
    fill(before, below_.data());
    for (int x = 0; x < width; ++x)
        if (line[x] == below_[static_cast<std::size_t>(x)]) line[x] = GifFile::transparent_index;
}

}  // namespace quillwork
