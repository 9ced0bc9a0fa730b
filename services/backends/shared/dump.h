// Screen dumps: the text form (mode, size, cursor, pixels, text) or, for a path ending in
// ".png", an image of one pixel per screen pixel in the mode's colours.
#pragma once

#include <optional>
#include <string>

#include "screen_state.h"

namespace quillwork {

// The text form of a dump, exactly as written to a file.
std::string text_dump(const Screen& screen);

// Writes the dump; a failure is reported on standard error and the program goes on.
void write_dump(const std::string& path, const Screen& screen);

// The screen's picture as the bytes of a PNG, each screen pixel as a square of `scale` × `scale`
// image pixels (1 to 16); none with errno set to the cause on failure.
std::optional<std::string> png_image(const Screen& screen, int scale = 1);

// Writes png_image to `path`; false with errno set to the cause on failure.
bool write_png(const std::string& path, const Screen& screen, int scale = 1);

}  // namespace quillwork
