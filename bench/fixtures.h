// The shared work of the side-by-side benchmarks: the same random lines and the same maze for
// Quillwork and its peers, made from fixed seeds and written to files the peers read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillwork::bench {

struct Line {
    int x1, y1, x2, y2;
};

// 100 000 lines with end points in -100..740 × -50..250, so that clipping matters.
const std::vector<Line>& random_lines();

// The slope classes of the per-slope rows: x-major lines at slopes 0.05, 0.3 and 0.7 and
// y-major lines at their inverses, each named as in the table ("x-major 0.3").
struct SlopeClass {
    const char* name;
    double slope;  // the shorter axis's move per step of the longer one
    bool x_major;
};
inline constexpr std::array<SlopeClass, 6> slope_classes{{{"x-major 0.05", 0.05, true},
                                                          {"x-major 0.3", 0.3, true},
                                                          {"x-major 0.7", 0.7, true},
                                                          {"y-major 1/0.05", 0.05, false},
                                                          {"y-major 1/0.3", 0.3, false},
                                                          {"y-major 1/0.7", 0.7, false}}};

// 20 000 lines of one slope class wholly on the 640×200 screen, in all four directions, 100 to
// 280 pixels long across (x-major) or 100 to 199 down (y-major).
const std::vector<Line>& sloped_lines(const SlopeClass& slope_class);

// The number of pixels those lines set on the 640×200 plane.
long long visible_pixels(const std::vector<Line>& lines);

// A maze on the 320×200 plane: walls of colour 3 on colour 0, with one open region from (1, 1).
const std::vector<std::uint8_t>& maze();  // 320 × 200 colour numbers, row by row

// Writes lines.txt ("x1 y1 x2 y2" a line) and maze.pgm into `directory`.
void write_fixtures(const std::string& directory);

}  // namespace quillwork::bench
