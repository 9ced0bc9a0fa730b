// The move of the line's end points: one pixel per coordinate a pass, turning one beyond each
// screen edge (0 and width + 1 across, 0 and 201 down) and when the two ends line up. A turn
// at an edge and a lining-up turn in the same pass cancel, so the end point carries on past
// the edge until a later lining-up turns it back; the line is clipped meanwhile.
#include "end_points.h"

namespace whirl {

namespace {

constexpr float top_bounce = 0;
constexpr float bottom_bounce = 201;
constexpr float left_bounce = 0;

void step_across(float& x, float& dx, float width) {
    x = x + dx;
    if (x == left_bounce || x == width + 1) dx = -dx;
}

void step_down(float& y, float& dy) {
    y = y + dy;
    if (y == top_bounce || y == bottom_bounce) dy = -dy;
}

void flip_vertical_steps(EndPoints& ends) {
    ends.dy1 = -ends.dy1;
    ends.dy2 = -ends.dy2;
}

void flip_horizontal_steps(EndPoints& ends) {
    ends.dx1 = -ends.dx1;
    ends.dx2 = -ends.dx2;
}

}  // namespace

void move_end_points(EndPoints& ends, float width) {
    step_across(ends.x1, ends.dx1, width);
    step_down(ends.y1, ends.dy1);
    step_across(ends.x2, ends.dx2, width);
    step_down(ends.y2, ends.dy2);
    if (ends.x2 == ends.x1) flip_vertical_steps(ends);
    if (ends.y2 == ends.y1) flip_horizontal_steps(ends);
}

}  // namespace whirl
