// Averaging the 640×480 spread of the plane into the fitted image, then libpng's simplified
// writer into memory.
#include "fitted_image.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "monitor_shape.h"
#include "palette.h"

namespace tilepng {

namespace {

// The spread picture's columns (rows) that image column (row) `at` of `shown` covers: from the
// first to one past the last, at least one.
struct Span {
    int from, to;
};
Span covered(int at, int spread, int shown) {
    const int from = static_cast<int>(std::int64_t{at} * spread / shown);
    const int to = static_cast<int>(std::int64_t{at + 1} * spread / shown);
    return {from, to > from ? to : from + 1};
}

}  // namespace

std::optional<std::string> fitted_png(const quillwork::Screen& screen, int size) {
    using quillwork::monitor_height, quillwork::monitor_width, quillwork::spread_source, quillwork::plane_height;
    const int width = size, height = size * 3 / 4;
    const int plane_width = screen.pixel_width();
    const auto palette = quillwork::palette_for(screen.mode);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        const Span rows = covered(y, monitor_height, height);
        for (int x = 0; x < width; ++x) {
            const Span columns = covered(x, monitor_width, width);
            long sums[3] = {0, 0, 0};
            for (int row = rows.from; row < rows.to; ++row) {
                const std::uint8_t* plane_row = screen.row(spread_source(row, plane_height, monitor_height));
                for (int column = columns.from; column < columns.to; ++column) {
                    const auto& colour = palette[plane_row[spread_source(column, plane_width, monitor_width)] & 3];
                    sums[0] += colour.red;
                    sums[1] += colour.green;
                    sums[2] += colour.blue;
                }
            }
            const long count = static_cast<long>(rows.to - rows.from) * (columns.to - columns.from);
            for (const long sum : sums) *out++ = static_cast<std::uint8_t>((sum + count / 2) / count);
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t length = 0;
    if (!png_image_write_to_memory(&png, nullptr, &length, 0, pixels.data(), 0, nullptr)) {
        errno = ENOMEM;
        return std::nullopt;
    }
    std::string bytes(length, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &length, 0, pixels.data(), 0, nullptr)) {
        errno = ENOMEM;
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace tilepng
