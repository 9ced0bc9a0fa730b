// The recording's picture. A sample holds one colour index per GIF column for each plane row
// (GIF rows repeat their plane row), so comparing two samples costs what the plane costs at
// scale 1, and a frame's rows are read straight out of a sample. The colours are the machine's
// own, one table for all modes, so a mode switch in a recording needs no second table.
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

void RecordingCanvas::sample(const Screen& screen, std::vector<std::uint8_t>& picture) const {
    picture.resize(static_cast<std::size_t>(width_) * plane_height);
    const auto indices = indices_for(screen.mode);
    const std::vector<int>& columns = screen.pixel_width() == plane_width ? columns_of_640_ : columns_of_320_;
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* plane = screen.row(y);
        std::uint8_t* out = picture.data() + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = 0; x < width_; ++x) out[x] = indices[plane[columns[static_cast<std::size_t>(x)]] & 3];
    }
}

GifRectangle RecordingCanvas::changed(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now) const {
    const auto row_of = [&](const std::vector<std::uint8_t>& picture, int y) { return picture.data() + static_cast<std::ptrdiff_t>(y) * width_; };
    const auto differs = [&](int y) { return std::memcmp(row_of(before, y), row_of(now, y), static_cast<std::size_t>(width_)) != 0; };
    int top = 0, bottom = plane_height - 1;
    while (top < plane_height && !differs(top)) ++top;
    if (top == plane_height) return {};
    while (!differs(bottom)) --bottom;
    int left = width_, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = row_of(before, y);
        const std::uint8_t* b = row_of(now, y);
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = width_ - 1;
        while (x > right && a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    const int rows_per_plane_row = height_ / plane_height;
    return {left, top * rows_per_plane_row, right - left + 1, (bottom - top + 1) * rows_per_plane_row};
}

void RecordingCanvas::row(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& now, int left, int width,
                          int y, bool transparent, std::uint8_t* line) const {
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(y / (height_ / plane_height)) * width_ + left;
    std::memcpy(line, now.data() + start, static_cast<std::size_t>(width));
    if (!transparent) return;
    const std::uint8_t* below = before.data() + start;
    for (int x = 0; x < width; ++x)
        if (line[x] == below[x]) line[x] = GifFile::transparent_index;
}

}  // namespace quillwork
