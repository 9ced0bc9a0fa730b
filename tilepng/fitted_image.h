// The screen's picture at the old monitor's 4:3, fitted into a square of a given width: the
// small image a file manager shows for a picture file, or a large one for a poster.
#pragma once

#include <optional>
#include <string>

#include "quillwork/offscreen.h"

namespace tilepng {

// The bytes of an RGB PNG `size` pixels wide and size·3/4 tall of `picture`, the screen at the
// monitor's 4:3 (the plane spread as the window spreads it): every image pixel the average
// colour of the lit (not black) pixels of the part of the picture that it covers, black where
// none is lit, so a line one pixel thin stays a whole line, in its own colour, when the
// picture is made smaller; whole pixels repeat when it is made larger. None with errno set to
// the cause on failure.
std::optional<std::string> fitted_png(const quillwork::ScreenPixels& picture, int size);

}  // namespace tilepng
