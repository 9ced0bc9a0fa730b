// The 8×8 glyphs of code page 437, one byte a pixel row, leftmost pixel in bit 7.
// The table is made at build time from the system's console font.
#pragma once

#include <array>
#include <cstdint>

namespace quillwork {

extern const std::array<std::array<std::uint8_t, 8>, 256> glyphs;

}  // namespace quillwork
