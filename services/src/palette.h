// The colours of each display mode, as the CGA showed them.
#pragma once

#include <array>
#include <cstdint>

namespace quillwork {

struct Rgb {
    std::uint8_t red, green, blue;
};

// Colour numbers 0..3 of the plane in `mode`: mode 1 black, light cyan, light magenta, white;
// mode 2 black and white; the text mode light grey on black.
inline std::array<Rgb, 4> palette_for(int mode) {
    constexpr Rgb black{0, 0, 0}, white{0xFF, 0xFF, 0xFF}, grey{0xAA, 0xAA, 0xAA};
    if (mode == 1) return {black, Rgb{0x55, 0xFF, 0xFF}, Rgb{0xFF, 0x55, 0xFF}, white};
    if (mode == 2) return {black, white, white, white};
    return {black, grey, grey, grey};
}

}  // namespace quillwork
