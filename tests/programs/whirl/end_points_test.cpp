// The move of the line's end points, driven directly: the turns one beyond each edge, the
// turns when the ends line up, and a turn at an edge cancelled by a lining-up in the same pass.
#include <gtest/gtest.h>

#include <ostream>

#include "end_points.h"

namespace whirl {

// Steps a line's two end points through whirl::move_end_points and compares the outcome with a
// table of hand-worked cases. Each case gives a starting state, a screen width and a number of
// passes; the test applies the move that many times and then checks all positions and steps at
// once. The two operators let the test framework compare and print the states.
std::ostream& operator<<(std::ostream& out, const EndPoints& e) {
    return out << "(" << e.x1 << ", " << e.y1 << ") step (" << e.dx1 << ", " << e.dy1 << "), (" << e.x2 << ", " << e.y2
               << ") step (" << e.dx2 << ", " << e.dy2 << ")";
}

// This stands in namespace whirl, beside the type, so that argument-dependent lookup finds it from
// inside EXPECT_EQ. Steps count as well as positions, so an end in the right place but heading the
// wrong way fails.
bool operator==(const EndPoints& a, const EndPoints& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.dx1 == b.dx1 && a.dy1 == b.dy1 &&
           a.dx2 == b.dx2 && a.dy2 == b.dy2;
}

}  // namespace whirl

namespace {

using whirl::EndPoints;

// The rows below fill this by position, so the order of the fields matters.
struct MoveCase {
    const char* what;
    // Sets the right-hand turning position, width + 1: 321 for 320 and 641 for 640. The vertical
    // turns, at 0 and 201, are the same for both widths.
    float width;
    // More than one pass shows what follows a turn: x1 = 1 with step -1 reaches 0 and turns in the
    // first pass, then is back at 1 after the second.
    int passes;
    EndPoints before;
    // The state after the last pass only; states in between are not checked. When an edge turn and
    // a lining-up fall in one pass, both reversals show here: from x1 = 1, y1 = 50, y2 = 52 with
    // dx1 = -1, the end reaches 0 while both y are 51, so dx1 is reversed twice and stays -1.
    EndPoints after;
};

//                 x1   y1   x2   y2  dx1 dy1 dx2 dy2
const MoveCase move_cases[] = {
    {"the first end reaches x = 0, on the screen, and turns", 320, 1,
     {1, 50, 100, 150, -1, 1, 1, -1}, {0, 51, 101, 149, 1, 1, 1, -1}},
    {"after turning at x = 0 the end moves right", 320, 2,
     {1, 50, 100, 150, -1, 1, 1, -1}, {1, 52, 102, 148, 1, 1, 1, -1}},
    {"an end at x = W heading right reaches W + 1 beyond the edge before it turns", 320, 1,
     {100, 50, 320, 150, -1, 1, 1, -1}, {99, 51, 321, 149, -1, 1, -1, -1}},
    {"and then comes back to W", 320, 2,
     {100, 50, 320, 150, -1, 1, 1, -1}, {98, 52, 320, 148, -1, 1, -1, -1}},
    {"reaching x = W itself does not turn", 320, 1,
     {100, 50, 319, 150, -1, 1, 1, -1}, {99, 51, 320, 149, -1, 1, 1, -1}},
    {"the wide screen turns at 641", 640, 1,
     {100, 50, 640, 150, -1, 1, 1, -1}, {99, 51, 641, 149, -1, 1, -1, -1}},
    {"on the wide screen 321 is no edge", 640, 1,
     {100, 50, 320, 150, -1, 1, 1, -1}, {99, 51, 321, 149, -1, 1, 1, -1}},
    {"the first end turns on reaching x = W + 1 heading right", 320, 1,
     {320, 50, 100, 150, 1, 1, 1, -1}, {321, 51, 101, 149, -1, 1, 1, -1}},
    {"the second end turns on reaching x = 0 heading left", 320, 1,
     {100, 50, 1, 150, -1, 1, -1, -1}, {99, 51, 0, 149, -1, 1, 1, -1}},
    {"an end heading down reaches 201 beyond the edge and turns", 320, 1,
     {100, 200, 200, 150, -1, 1, 1, -1}, {99, 201, 201, 149, -1, -1, 1, -1}},
    {"an end heading up reaches 0 on the screen and turns", 320, 1,
     {100, 50, 200, 1, -1, 1, 1, -1}, {99, 51, 201, 0, -1, 1, 1, 1}},
    {"the second end turns at 201, the first at 0", 320, 1,
     {100, 1, 200, 200, -1, -1, 1, 1}, {99, 0, 201, 201, -1, 1, 1, -1}},
    {"both coordinates turn at a corner", 320, 1,
     {1, 1, 200, 100, -1, -1, 1, -1}, {0, 0, 201, 99, 1, 1, 1, -1}},
    {"ends lined up across turn both vertical steps", 320, 1,
     {10, 50, 8, 150, -1, 1, 1, -1}, {9, 51, 9, 149, -1, -1, 1, 1}},
    {"ends lined up down turn both horizontal steps", 320, 1,
     {10, 50, 100, 52, -1, 1, 1, -1}, {9, 51, 101, 51, 1, 1, -1, -1}},
    {"ends meeting in one point turn all four steps", 320, 1,
     {10, 50, 8, 52, -1, 1, 1, -1}, {9, 51, 9, 51, 1, -1, -1, 1}},
    {"ends an odd distance apart pass each other without a turn", 320, 3,
     {10, 50, 9, 150, -1, 1, 1, -1}, {7, 53, 12, 147, -1, 1, 1, -1}},
    {"a turn at x = 0 cancelled by a lining-up down: the end carries on past the edge", 320, 1,
     {1, 50, 100, 52, -1, 1, 1, -1}, {0, 51, 101, 51, -1, 1, -1, -1}},
    {"the cancelled end keeps going left beyond the screen", 320, 3,
     {1, 50, 100, 52, -1, 1, 1, -1}, {-2, 53, 99, 49, -1, 1, -1, -1}},
    {"a turn at W + 1 cancelled by a lining-up down", 320, 2,
     {320, 50, 100, 52, 1, 1, 1, -1}, {322, 52, 100, 50, 1, 1, -1, -1}},
    {"a turn at y = 0 cancelled by a lining-up across: the end carries on above the screen", 320, 2,
     {10, 50, 8, 1, -1, 1, 1, -1}, {8, 50, 10, -1, -1, -1, 1, -1}},
    {"a turn at 201 cancelled by a lining-up across", 640, 2,
     {10, 200, 8, 100, -1, 1, 1, -1}, {8, 202, 10, 100, -1, 1, 1, 1}},
};

TEST(WhirlEndPoints, MoveAsEachCaseSays) {
    for (const MoveCase& c : move_cases) {
        // The move changes its argument in place, so each case works on a copy and the table keeps
        // its starting state.
        EndPoints ends = c.before;
        for (int pass = 0; pass < c.passes; ++pass) whirl::move_end_points(ends, c.width);
        // A mismatch is recorded without stopping the loop, so one run reports every failing case.
        EXPECT_EQ(ends, c.after) << c.what << "\n  expected " << c.after << "\n  came     " << ends;
    }
}

}  // namespace
