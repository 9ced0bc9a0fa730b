// A part of the scaled picture as one sixel image: the colours it uses as registers (in the
// protocol's whole percents, so 0x55 shows as 84), every pixel painted, runs compressed.
#pragma once

#include <string>

#include "pixel_picture.h"

namespace quillwork {

// The DCS sequence that paints `part` of `picture` from the terminal's cursor, pixels 1:1.
std::string sixel_image(const ScaledPicture& picture, const PixelRect& part);

}  // namespace quillwork
