// pixel_icon: the build's tool that turns an icon drawn as text into a PNG. An icon's source
// (desktop/icons/NAME.icon) holds a grid for each size it is drawn at, a character a pixel,
// each grid after a line with its size; the palette (desktop/icons/palette) says each
// character's colour. Lines starting with "#" and blank lines are comments.
//   pixel_icon PALETTE SOURCE SIZE SCALE OUT.png   (the SIZE grid, each pixel SCALE × SCALE)
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<std::uint8_t, 4>;
using Palette = std::array<std::optional<Rgba>, 256>;

bool is_comment(const std::string& line) { return line.empty() || line[0] == '#'; }

// "C RRGGBB" or "C clear" a line.
std::optional<Palette> read_palette(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    Palette palette{};
    for (std::string line; std::getline(in, line);) {
        if (is_comment(line)) continue;
        if (line.size() < 3 || line[1] != ' ') return std::nullopt;
        const std::string colour = line.substr(2);
        const auto character = static_cast<unsigned char>(line[0]);
        if (colour == "clear") {
            palette[character] = Rgba{0, 0, 0, 0};
            continue;
        }
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(colour.c_str(), &end, 16);
        if (colour.size() != 6 || *end != '\0') return std::nullopt;
        palette[character] = Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                  static_cast<std::uint8_t>(rgb), 0xFF};
    }
    return palette;
}

// The `size` lines after the line "SIZE"; a problem as text when they are not size × size.
std::optional<std::vector<std::string>> read_grid(const std::string& path, int size, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "cannot read it";
        return std::nullopt;
    }
    const std::string heading = std::to_string(size);
    std::string line;
    while (std::getline(in, line) && line != heading) {
    }
    if (!in) {
        problem = "it has no grid of " + heading + " pixels";
        return std::nullopt;
    }
    std::vector<std::string> rows;
    while (static_cast<int>(rows.size()) < size && std::getline(in, line)) {
        if (static_cast<int>(line.size()) != size) {
            problem = "a row of its " + heading + " grid is " + std::to_string(line.size()) + " wide";
            return std::nullopt;
        }
        rows.push_back(line);
    }
    if (static_cast<int>(rows.size()) != size) {
        problem = "its " + heading + " grid has " + std::to_string(rows.size()) + " rows";
        return std::nullopt;
    }
    return rows;
}

int usage() {
    std::cerr << "usage: pixel_icon PALETTE SOURCE SIZE SCALE OUT.png\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return usage();
    const int size = std::atoi(argv[3]), scale = std::atoi(argv[4]);
    if (size < 1 || size > 512 || scale < 1 || scale > 16) return usage();
    const auto palette = read_palette(argv[1]);
    if (!palette) {
        std::cerr << "pixel_icon: " << argv[1] << " is not a palette of lines \"C RRGGBB\" or \"C clear\"\n";
        return 1;
    }
    std::string problem;
    const auto grid = read_grid(argv[2], size, problem);
    if (!grid) {
        std::cerr << "pixel_icon: " << argv[2] << ": " << problem << '\n';
        return 1;
    }
    const int width = size * scale;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * width * 4);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x) {
            const char character = (*grid)[static_cast<std::size_t>(y / scale)][static_cast<std::size_t>(x / scale)];
            const auto& colour = (*palette)[static_cast<unsigned char>(character)];
            if (!colour) {
                std::cerr << "pixel_icon: " << argv[2] << ": the palette has no colour for '" << character << "'\n";
                return 1;
            }
            for (int channel = 0; channel < 4; ++channel)
                pixels[(static_cast<std::size_t>(y) * width + x) * 4 + channel] = (*colour)[channel];
        }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(width);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, argv[5], 0, pixels.data(), 0, nullptr)) {
        std::cerr << "pixel_icon: cannot write " << argv[5] << '\n';
        return 1;
    }
    return 0;
}
