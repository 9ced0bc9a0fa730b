// Comparing tilepng's images with the screens of the viewer and the editor, and the places on
// the 640×200 screen that the comparisons name.
#pragma once

#include <optional>
#include <string>

#include "program_run.h"

namespace quillwork::testing {

struct Area {
    int x1, y1, x2, y2;  // corners included
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

inline constexpr Area whole_screen{0, 0, 639, 199};
inline constexpr Area closing_message{352, 176, 511, 183};  // PRESS ANY KEY TO END: row 23, columns 45 to 64
inline constexpr Area model_box{553, 150, 639, 199};
inline constexpr Area model_label{576, 136, 615, 143};      // MODEL: row 18, columns 73 to 77

// The first pixel of `area` (outside `left_out`) where the two pictures differ, described; none
// when they agree everywhere there.
inline std::optional<std::string> first_difference(const Dump& image, const Dump& screen, Area area,
                                                   std::optional<Area> left_out = std::nullopt) {
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x) {
            if (left_out && left_out->holds(x, y)) continue;
            if ((image.pixel(x, y) != 0) != (screen.pixel(x, y) != 0))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       (image.pixel(x, y) ? "lit" : "dark") + " in the image and " + (screen.pixel(x, y) ? "lit" : "dark") +
                       " on the screen";
        }
    return std::nullopt;
}

}  // namespace quillwork::testing
