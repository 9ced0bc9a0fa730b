// The two end points of the animated line and the move that one pass gives them.
#pragma once

namespace whirl {

// Positions in pixels and steps of +1 or -1, all whole numbers held as floats so that the
// bounce and meeting tests compare exactly.
struct EndPoints {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float dx1 = -1, dy1 = 1, dx2 = 1, dy2 = -1;
};

// One pass's move (width 320 or 640): each coordinate takes its step and turns on reaching
// 0 or width + 1 across, 0 or 201 down; then the end points lined up across (x2 = x1) turn
// both vertical steps, and lined up down (y2 = y1) both horizontal steps.
void move_end_points(EndPoints& ends, float width);

}  // namespace whirl
