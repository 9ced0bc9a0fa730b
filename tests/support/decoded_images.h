// Images read back in the tests by an independent decoder (Pillow, through
// tests/support/decode_images.py): every frame of a GIF as a viewer shows it, or a PNG's one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillwork::testing {

struct DecodedFrame {
    int width = 0, height = 0;
    int duration_ms = 0;              // the GIF delay in milliseconds; 0 for a PNG
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const DecodedFrame& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;  // the picture only
    }
};

// Every frame of the image file, in order; throws std::runtime_error when Pillow cannot read it.
std::vector<DecodedFrame> decode_image(const std::filesystem::path& path);

// `frame` with each pixel made `across` × `down` pixels, nearest neighbour.
DecodedFrame enlarged(const DecodedFrame& frame, int across, int down);

// How a GIF stores a frame, read from its blocks: the rectangle of the picture its image
// covers, its delay in hundredths of a second and whether it has a transparent index.
struct StoredFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int delay = 0;
    bool transparent = false;
};
struct StoredGif {
    int width = 0, height = 0;
    int colours = 0;  // of the global table
    bool ends_with_trailer = false;
    std::vector<StoredFrame> frames;
};
// Throws std::runtime_error for a file that is not a GIF's blocks.
StoredGif read_gif_blocks(const std::filesystem::path& path);

// Where two pictures first differ, for a failure message ("" when they are the same).
std::string first_difference(const DecodedFrame& expected, const DecodedFrame& came);

}  // namespace quillwork::testing
