// Where the machine's picture lands in a window and which picture pixels each window pixel
// shows, for the three ways of scaling (QUILLWORK_SCALE). Pure arithmetic, shared by the two
// ways of presenting (the window's surface and SDL's renderer).
#pragma once

#include <cstdint>
#include <vector>

#include "backend.h"

namespace quillwork {

// A rectangle of window pixels.
struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureArea&) const = default;
};

// The area a picture `picture_width` × 200 takes in a window `window_width` × `window_height`
// (pixels), centred: the largest 4:3 area for sharp and nearest; for whole, of the whole factors
// across and down that fit the window (at least 1), those whose shape is nearest 4:3, the
// largest of equal shapes.
PictureArea picture_area(int window_width, int window_height, int picture_width, Scaling scaling);

// The picture pixel under window pixel (x, y) of a picture `picture_width` × 200 shown in
// `area`; a point outside the area gives a pixel off the picture (negative, or past its edge).
struct PicturePoint {
    int x = 0, y = 0;
    bool operator==(const PicturePoint&) const = default;
};
PicturePoint picture_point(const PictureArea& area, int picture_width, int x, int y);

// The whole factor by which the renderer enlarges the picture before its smooth reduction to
// the area, for sharp scaling of `picture_length` pixels onto `shown_length`: the smallest
// whole factor at least as large as the area's.
int sharp_prescale(int picture_length, int shown_length);

// What one window pixel along an axis shows: picture pixel `first`, mixed with the next one by
// `weight` / 256 (0: `first` alone). Only sharp scaling mixes, and only at a picture pixel's edge.
struct AxisSample {
    std::uint16_t first = 0;
    std::uint16_t weight = 0;  // 0..255
    bool operator==(const AxisSample&) const = default;
};

// One sample for each of the `shown_length` window pixels that show `picture_length` picture
// pixels along one axis. For sharp scaling this is what a smooth (bilinear) reduction of the
// picture enlarged by sharp_prescale() gives, so both ways of presenting agree.
std::vector<AxisSample> axis_samples(int picture_length, int shown_length, Scaling scaling);

}  // namespace quillwork
