// picture_shapes: the build's tool that turns a screen dump (a PNG of one pixel per screen
// pixel) into the pictures the suite shows of itself: the README's screenshots at the old
// monitor's 4:3, spread as the window spreads the screen, and the site's icons, that 4:3 picture
// reduced to a square of SIZE pixels by averaging, with clear bars above and below.
//   picture_shapes monitor WIDTH DUMP.png OUT.png   (WIDTH × WIDTH·3/4, WIDTH a multiple of 4)
//   picture_shapes icon SIZE DUMP.png OUT.png       (SIZE × SIZE, SIZE a multiple of 4)
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "monitor_shape.h"

namespace {

struct Image {
    int width = 0, height = 0;
    int channels = 3;                 // 3: RGB, 4: RGBA
    std::vector<std::uint8_t> bytes;  // rows top to bottom, no padding
};

bool read_rgb(const std::string& path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.channels = 3;
    image.bytes.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.bytes.data(), 0, nullptr) != 0;
}

bool write(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.bytes.data(), 0, nullptr) != 0;
}

// The dump at the monitor's 4:3, `width` pixels across, nearest neighbour.
Image spread_to_monitor(const Image& dump, int width) {
    Image shown{width, width * quillwork::monitor_height / quillwork::monitor_width, 3, {}};
    shown.bytes.resize(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height) * 3);
    std::uint8_t* out = shown.bytes.data();
    for (int y = 0; y < shown.height; ++y) {
        const int source_row = quillwork::spread_source(y, dump.height, shown.height);
        for (int x = 0; x < shown.width; ++x) {
            const int source_column = quillwork::spread_source(x, dump.width, shown.width);
            const std::uint8_t* in = &dump.bytes[(static_cast<std::size_t>(source_row) * dump.width + source_column) * 3];
            for (int channel = 0; channel < 3; ++channel) *out++ = in[channel];
        }
    }
    return shown;
}

// The 4:3 picture reduced to `size` across by averaging whole blocks of a large spread (at
// least 1280 wide), centred in a clear `size` × `size` square.
Image icon_of(const Image& dump, int size) {
    const int block = (1280 + size - 1) / size;
    const Image large = spread_to_monitor(dump, size * block);
    const int picture_height = large.height / block;
    const int top = (size - picture_height) / 2;
    Image icon{size, size, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < size; ++x) {
            int sums[3] = {0, 0, 0};
            for (int dy = 0; dy < block; ++dy) {
                const std::uint8_t* in = &large.bytes[(static_cast<std::size_t>(y * block + dy) * large.width + x * block) * 3];
                for (int dx = 0; dx < block; ++dx)
                    for (int channel = 0; channel < 3; ++channel) sums[channel] += in[dx * 3 + channel];
            }
            std::uint8_t* out = &icon.bytes[(static_cast<std::size_t>(top + y) * size + x) * 4];
            for (int channel = 0; channel < 3; ++channel) out[channel] = static_cast<std::uint8_t>(sums[channel] / (block * block));
            out[3] = 0xFF;
        }
    return icon;
}

int usage() {
    std::cerr << "usage: picture_shapes monitor WIDTH DUMP.png OUT.png\n"
                 "       picture_shapes icon SIZE DUMP.png OUT.png\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return usage();
    const std::string shape = argv[1];
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if ((shape != "monitor" && shape != "icon") || *end != '\0' || size < 4 || size > 4096 || size % 4 != 0) return usage();
    Image dump;
    if (!read_rgb(argv[3], dump)) {
        std::cerr << "picture_shapes: cannot read the PNG " << argv[3] << '\n';
        return 1;
    }
    const Image made = shape == "monitor" ? spread_to_monitor(dump, static_cast<int>(size)) : icon_of(dump, static_cast<int>(size));
    if (!write(argv[4], made)) {
        std::cerr << "picture_shapes: cannot write " << argv[4] << '\n';
        return 1;
    }
    return 0;
}
