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

// The number of pixels those lines set on the 640×200 plane.
long long visible_pixels(const std::vector<Line>& lines);

// A maze on the 320×200 plane: walls of colour 3 on colour 0, with one open region from (1, 1).
const std::vector<std::uint8_t>& maze();  // 320 × 200 colour numbers, row by row

// Writes lines.txt ("x1 y1 x2 y2" a line) and maze.pgm into `directory`.
void write_fixtures(const std::string& directory);

}  // namespace quillwork::bench
