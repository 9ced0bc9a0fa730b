// The scaling arithmetic. A window pixel's centre is mapped into the enlarged picture; sharp
// scaling mixes the two enlarged pixels around it only where they come from two different
// picture pixels, so inside a picture pixel every window pixel is that pixel's colour.
#include "picture_scaling.h"

#include <algorithm>
#include <cmath>

#include "screen_state.h"

namespace quillwork {

namespace {

// The 4:3 area, each side as long as the other allows and the window holds.
PictureArea four_by_three(int window_width, int window_height) {
    const int width = std::min(window_width, window_height * 4 / 3);
    const int height = std::min(window_height, window_width * 3 / 4);
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

// How far a shape is from 4:3, as a ratio either way (1.2 too wide and 1/1.2 too tall are as far).
double distance_from_four_by_three(int width, int height) {
    return std::abs(std::log(static_cast<double>(width) * 3 / (static_cast<double>(height) * 4)));
}

}  // namespace

PictureArea picture_area(int window_width, int window_height, int picture_width, Scaling scaling) {
    const PictureArea area = four_by_three(window_width, window_height);
    if (scaling != Scaling::whole || picture_width <= 0) return area;
    // Of the whole factors that fit (at least 1 each way), those whose shape is nearest 4:3,
    // and of equal shapes the largest. For each factor across, the nearest shape has one of the
    // two factors down around the 4:3 one (the shape moves away from 4:3 on either side).
    const int most_down = std::max(1, window_height / plane_height);
    int across = 1, down = 1;
    for (int a = 1; a <= std::max(1, window_width / picture_width); ++a) {
        const double four_by_three_down = a * picture_width * 3.0 / (4.0 * plane_height);
        for (const double d_wanted : {std::floor(four_by_three_down), std::ceil(four_by_three_down)}) {
            const int d = std::clamp(static_cast<int>(d_wanted), 1, most_down);
            const double off = distance_from_four_by_three(a * picture_width, d * plane_height);
            const double best = distance_from_four_by_three(across * picture_width, down * plane_height);
            if (off < best - 1e-9 || (off < best + 1e-9 && a * d > across * down)) across = a, down = d;
        }
    }
    const int width = across * picture_width, height = down * plane_height;
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

PicturePoint picture_point(const PictureArea& area, int picture_width, int x, int y) {
    const auto along = [](int offset, int shown, int pictured) {  // the window pixel's centre
        return static_cast<int>(std::floor((offset + 0.5) * pictured / std::max(shown, 1)));
    };
    return {along(x - area.x, area.width, picture_width), along(y - area.y, area.height, plane_height)};
}

int sharp_prescale(int picture_length, int shown_length) {
    return std::max(1, (shown_length + picture_length - 1) / picture_length);
}

std::vector<AxisSample> axis_samples(int picture_length, int shown_length, Scaling scaling) {
    std::vector<AxisSample> samples(static_cast<std::size_t>(std::max(0, shown_length)));
    if (picture_length <= 0 || shown_length <= 0) return samples;
    const int prescale = sharp_prescale(picture_length, shown_length);
    const int enlarged = prescale * picture_length;
    for (int i = 0; i < shown_length; ++i) {
        AxisSample& sample = samples[static_cast<std::size_t>(i)];
        if (scaling != Scaling::sharp) {  // whole factors divide evenly; nearest takes the pixel under the centre
            sample.first = static_cast<std::uint16_t>(static_cast<long long>(i) * picture_length / shown_length);
            continue;
        }
        const double at = (i + 0.5) * enlarged / shown_length - 0.5;  // in enlarged pixels
        const int left = std::clamp(static_cast<int>(std::floor(at)), 0, enlarged - 1);
        const int right = std::min(left + 1, enlarged - 1);
        sample.first = static_cast<std::uint16_t>(left / prescale);
        if (right / prescale == left / prescale || at <= 0) continue;
        const int weight = static_cast<int>(std::lround((at - left) * 256));
        if (weight >= 256)
            sample.first = static_cast<std::uint16_t>(right / prescale);
        else
            sample.weight = static_cast<std::uint16_t>(weight);
    }
    return samples;
}

}  // namespace quillwork
