// picture_shapes: the build's tool that turns a screen dump (a PNG of one pixel per screen
// pixel) into the pictures the suite shows of itself: the README's screenshots at the old
// monitor's 4:3, spread as the window spreads the screen.
//   picture_shapes monitor WIDTH DUMP.png OUT.png   (WIDTH × WIDTH·3/4, WIDTH a multiple of 4)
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
    std::vector<std::uint8_t> bytes;  // RGB, rows top to bottom, no padding
};

bool read_rgb(const std::string& path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.bytes.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.bytes.data(), 0, nullptr) != 0;
}

bool write(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.bytes.data(), 0, nullptr) != 0;
}

// The dump at the monitor's 4:3, `width` pixels across, nearest neighbour.
Image spread_to_monitor(const Image& dump, int width) {
    Image shown{width, width * quillwork::monitor_height / quillwork::monitor_width, {}};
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

int usage() {
    std::cerr << "usage: picture_shapes monitor WIDTH DUMP.png OUT.png\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return usage();
    const std::string shape = argv[1];
    char* end = nullptr;
    const long width = std::strtol(argv[2], &end, 10);
    if (shape != "monitor" || *end != '\0' || width < 4 || width > 4096 || width % 4 != 0) return usage();
    Image dump;
    if (!read_rgb(argv[3], dump)) {
        std::cerr << "picture_shapes: cannot read the PNG " << argv[3] << '\n';
        return 1;
    }
    if (!write(argv[4], spread_to_monitor(dump, static_cast<int>(width)))) {
        std::cerr << "picture_shapes: cannot write " << argv[4] << '\n';
        return 1;
    }
    return 0;
}
