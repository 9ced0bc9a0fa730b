// PNG files read back by the tests: their pixels as 0xRRGGBB, and the pixel densities of the
// pHYs chunk where the file has one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace quillwork::testing {

struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::optional<std::pair<unsigned, unsigned>> densities;  // across, down
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Throws std::runtime_error when the file is not a readable PNG.
PngImage read_png_image(const std::filesystem::path& path);

// Whether the file ends with a PNG's last chunk (IEND): a PNG another program is writing is
// whole once this holds.
bool png_written_whole(const std::filesystem::path& path);

}  // namespace quillwork::testing
