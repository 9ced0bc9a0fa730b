// Reducing the screen's 640×480 picture at the monitor's shape into the fitted image, then
// libpng's simplified writer into memory.
#include "fitted_image.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace tilepng {

namespace {

// The spread picture's columns (rows) that image column (row) `at` of `shown` covers: from the
// first to one past the last, at least one.
struct Span {
    int from, to;
};
Span covered(int at, int spread, int shown) {
    // The product is taken in 64 bits so that a large image cannot overflow int. One span's end is
    // the next one's start, so shrinking misses no pixel: 640 columns into 256 give 0-2, 2-5, 5-7.
    const int from = static_cast<int>(std::int64_t{at} * spread / shown);
    const int to = static_cast<int>(std::int64_t{at + 1} * spread / shown);
    // Enlarging can leave a span empty: 640 columns into 1280 give 0-0 for column 0, widened to
    // 0-1, so columns 0 and 1 both repeat picture column 0.
    return {from, to > from ? to : from + 1};
}

}  // namespace

std::optional<std::string> fitted_png(const quillwork::ScreenPixels& picture, int size) {
    const int width = size, height = size * 3 / 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        const Span rows = covered(y, picture.height, height);
        for (int x = 0; x < width; ++x) {
            const Span columns = covered(x, picture.width, width);
            long sums[3] = {0, 0, 0};
            long lit = 0;
            for (int row = rows.from; row < rows.to; ++row) {
                const std::uint8_t* picture_row = picture.rgb.data() + static_cast<std::size_t>(row) * picture.width * 3;
                for (int column = columns.from; column < columns.to; ++column) {
                    const std::uint8_t* pixel = picture_row + column * 3;
                    // Black counts in neither sum nor divisor, so one white pixel among five black
                    // ones stays 255 instead of fading to 42.
                    if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) continue;
                    for (int channel = 0; channel < 3; ++channel) sums[channel] += pixel[channel];
                    ++lit;
                }
            }
            // Adding half the divisor rounds to nearest: sum 500 over 3 lit pixels gives 167. The
            // zero test also prevents dividing by zero.
            for (const long sum : sums) *out++ = lit == 0 ? 0 : static_cast<std::uint8_t>((sum + lit / 2) / lit);
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t length = 0;
    // With no buffer libpng only reports the needed length; row stride 0 means tightly packed
    // rows.
    if (!png_image_write_to_memory(&png, nullptr, &length, 0, pixels.data(), 0, nullptr)) {
        // The caller turns errno into its message, so each failure must set it.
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
