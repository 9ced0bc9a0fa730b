// Checking a 640- or 320-pixel-wide picture shown on a pixel terminal against the screen's
// pixels without knowing how the rows were spread: the picture is `factor` terminal pixels per
// screen pixel across and `height` terminal rows down, and each terminal row must show a screen
// row whose share of the height (row × height / 200 up to the next row's) it lies in, give or
// take one terminal pixel. So a sharp scale that repeats rows unevenly passes, a picture that
// loses a row or shows one far from its place does not.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

namespace quillwork::testing {

// Terminal rows of the picture that show no screen row of their share, and the first of them.
// `shown(x, y)` is a terminal pixel's colour, `wanted(x, row)` a screen pixel's.
template <typename Shown, typename Wanted>
std::pair<int, std::string> rows_off_their_share(int width, int factor, int height, Shown shown, Wanted wanted) {
    int wrong = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        bool matched = false;
        for (int row = std::max(0, (y - 1) * 200 / height - 1); row < 200 && !matched; ++row) {
            const double top = row * height / 200.0, bottom = (row + 1) * height / 200.0;
            if (y < top - 1) break;
            if (y >= bottom + 1) continue;
            matched = true;
            for (int x = 0; x < width * factor && matched; ++x) matched = shown(x, y) == wanted(x / factor, row);
        }
        if (!matched && ++wrong == 1) first = "terminal row " + std::to_string(y);
    }
    return {wrong, first};
}

}  // namespace quillwork::testing
