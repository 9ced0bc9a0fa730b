// Fuzzes the sixel encoder over any picture, scale and part of it: the input sets the scale,
// the part (up to 96×96 terminal pixels anywhere in the scaled picture), the palette and the
// pixels under the part. The image, decoded again by a small sixel reader here, paints every
// pixel of the part in the register of its colour, and that register holds the colour's
// percents; nothing outside the part is painted.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "terminal/sixel_image.h"

namespace {

using namespace quillwork;

constexpr int most_side = 96;

struct Painted {
    std::array<int, most_side * most_side> colour;
    std::array<std::array<int, 3>, 4> registers;
};

// The sixel reader: registers defined by "#N;2;R;G;B", selected by "#N", sixels 63..126 with
// "!COUNT" repeats, "$" back to the band's start, "-" down a band.
Painted decode(const std::string& image, int width, int height) {
    Painted painted{};
    painted.colour.fill(-1);
    for (auto& rgb : painted.registers) rgb = {-1, -1, -1};
    const std::size_t start = image.find('q');
    fuzz::require(image.starts_with("\x1bP9;1;0q") && image.ends_with("\x1b\\") && start != std::string::npos);
    std::size_t at = start + 1;
    const auto number = [&] {
        int value = 0;
        fuzz::require(at < image.size() && image[at] >= '0' && image[at] <= '9');
        while (at < image.size() && image[at] >= '0' && image[at] <= '9') value = value * 10 + (image[at++] - '0');
        return value;
    };
    fuzz::require(image[at++] == '"');
    const int p1 = number(); fuzz::require(image[at++] == ';');
    const int p2 = number(); fuzz::require(image[at++] == ';');
    fuzz::require(p1 == 1 && p2 == 1 && number() == width && image[at++] == ';' && number() == height);
    int x = 0, band = 0, selected = -1;
    while (at < image.size() - 2) {
        const char c = image[at];
        if (c == '#') {
            ++at;
            selected = number();
            fuzz::require(selected >= 0 && selected < 4);
            if (image[at] == ';') {
                ++at;
                fuzz::require(number() == 2);
                for (int& level : painted.registers[static_cast<std::size_t>(selected)]) {
                    fuzz::require(image[at++] == ';');
                    level = number();
                }
            }
        } else if (c == '$') {
            ++at, x = 0;
        } else if (c == '-') {
            ++at, x = 0, ++band;
        } else {
            int count = 1;
            if (c == '!') {
                ++at;
                count = number();
            }
            const char sixel = image[at++];
            fuzz::require(sixel >= 63 && sixel <= 126 && selected >= 0 && count > 0);
            for (int i = 0; i < count; ++i, ++x)
                for (int bit = 0; bit < 6; ++bit)
                    if ((sixel - 63) & (1 << bit)) {
                        const int y = band * 6 + bit;
                        fuzz::require(x < width && y < height);  // nothing outside the part
                        painted.colour[static_cast<std::size_t>(y * most_side + x)] = selected;
                    }
        }
    }
    return painted;
}

int percent(std::uint8_t level) { return static_cast<int>(std::lround(level * 100.0 / 255.0)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 22) return 0;
    static Frame frame;
    frame.width = data[0] & 1 ? 320 : 640;
    const PictureScale scale{1 + (data[1] & 15), plane_height + (data[2] << 4)};  // 200 to 4280 rows down
    const ScaledPicture picture{frame, scale};
    const int width = 1 + data[3] % most_side, height = 1 + data[4] % most_side;
    if (width > picture.scaled_width() || height > picture.scaled_height()) return 0;
    const int x = static_cast<int>((data[5] << 8 | data[6]) % (picture.scaled_width() - width + 1));
    const int y = static_cast<int>((data[7] << 8 | data[8]) % (picture.scaled_height() - height + 1));
    for (std::size_t i = 0; i < 4; ++i) frame.palette[i] = {data[9 + 3 * i], data[10 + 3 * i], data[11 + 3 * i]};
    // The screen pixels under the part, from the rest of the input (repeated as need be).
    const std::uint8_t* pixels = data + 21;
    const std::size_t pixel_bytes = size - 21;
    std::size_t next = 0;
    for (int sy = picture.screen_row(y); sy <= picture.screen_row(y + height - 1); ++sy)
        for (int sx = x / scale.x; sx <= (x + width - 1) / scale.x; ++sx)
            frame.pixels[static_cast<std::size_t>(sy * plane_width + sx)] = pixels[next++ % pixel_bytes] & 3;
    const PixelRect part{x, y, width, height, 1, 1};
    const Painted painted = decode(sixel_image(picture, part), width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const int colour = picture.colour_at(x + px, y + py) & 3;
            fuzz::require(painted.colour[static_cast<std::size_t>(py * most_side + px)] == colour);
            const Rgb rgb = frame.palette[static_cast<std::size_t>(colour)];
            const auto& shown = painted.registers[static_cast<std::size_t>(colour)];
            fuzz::require(shown[0] == percent(rgb.red) && shown[1] == percent(rgb.green) && shown[2] == percent(rgb.blue));
        }
    return 0;
}
