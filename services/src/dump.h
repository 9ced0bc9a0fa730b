// Screen dumps: the text form (mode, size, cursor, pixels, text) or, for a path ending in
// ".png", an image of one pixel per screen pixel in the mode's colours.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "quillwork/offscreen.h"  // PixelShape: how a PNG of the screen shapes its pixels
#include "screen_state.h"

namespace quillwork {

// The text form of a dump, exactly as written to a file.
std::string text_dump(const Screen& screen);

// Writes the dump; a failure is reported on standard error and the program goes on.
void write_dump(const std::string& path, const Screen& screen);

// The shape of one screen pixel on the old monitor's 4:3 screen, as the relative pixel densities
// of a PNG's pHYs chunk: 12 across to 5 down in 640×200 (a pixel 2.4 times as tall as wide),
// 6 to 5 in 320×200 (5:6).
struct PixelAspect {
    unsigned across, down;
};
PixelAspect pixel_aspect_of(const Screen& screen);

// The screen's picture as the bytes of a PNG at `scale` (1 to 16) in `shape` (the monitor's
// 4:3 spread as monitor_shape.h says), with a pHYs chunk when `aspect` is given; none with
// errno set to the cause on failure.
std::optional<std::string> png_image(const Screen& screen, int scale = 1, PixelShape shape = PixelShape::square,
                                     std::optional<PixelAspect> aspect = std::nullopt);

// Writes png_image to `path`, or to the open `file` (left open, flushed); false with errno set
// to the cause on failure.
bool write_png(const std::string& path, const Screen& screen, int scale = 1, PixelShape shape = PixelShape::square);
bool write_png(std::FILE* file, const Screen& screen, int scale = 1, std::optional<PixelAspect> aspect = std::nullopt);

}  // namespace quillwork
