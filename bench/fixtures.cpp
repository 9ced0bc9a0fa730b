// Fixtures of the benchmarks. The maze is a grid of corridors with walls opened by a fixed
// random walk, so a fill must wind through every corridor.
#include "fixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "raster_ops.h"
#include "screen_state.h"

namespace quillwork::bench {

// Builds the benchmarks' input data and measures it. The generators start from constant seeds and
// keep their results in function-level statics, so the first call pays for the work and later
// calls return a reference to the same data. The pixel counter draws lines on a screen of its own,
// which turns a set of lines into the figure that rates are based on. The export writes the random
// lines and the maze from those same statics, so its files match what callers in this process get.
const std::vector<Line>& random_lines() {
    static const std::vector<Line> lines = [] {
        std::mt19937 random(20261231);
        std::uniform_int_distribution<int> across(-100, 740), down(-50, 250);
        std::vector<Line> made(100000);
        // Braces evaluate left to right, which fixes the order of the four draws for each line.
        for (Line& line : made) line = {across(random), down(random), across(random), down(random)};
        return made;
    }();
    return lines;
}

// The argument must be an element of slope_classes itself, not a copy, because its address gives
// the cache index. An empty slot means that class has not been built yet.
const std::vector<Line>& sloped_lines(const SlopeClass& slope_class) {
    static std::array<std::vector<Line>, slope_classes.size()> made;
    std::vector<Line>& lines = made[static_cast<std::size_t>(&slope_class - slope_classes.data())];
    if (!lines.empty()) return lines;
    std::mt19937 random(20261231);
    // The limits keep both spans on the screen: 280 across at slope 0.7 goes 196 down, and 199
    // down still leaves the start range 0..0.
    std::uniform_int_distribution<int> length(100, slope_class.x_major ? 280 : 199), sign(0, 1);
    for (int i = 0; i < 20000; ++i) {
        const int along = length(random);
        const int across = static_cast<int>(std::lround(along * slope_class.slope));
        const int dx = slope_class.x_major ? along : across, dy = slope_class.x_major ? across : along;
        const int x1 = std::uniform_int_distribution<int>(0, 639 - dx)(random);
        const int y1 = std::uniform_int_distribution<int>(0, 199 - dy)(random);
        Line line{x1, y1, x1 + dx, y1 + dy};
        if (sign(random)) std::swap(line.y1, line.y2);  // rising or falling
        if (sign(random)) line = {line.x2, line.y2, line.x1, line.y1};  // given from either end
        lines.push_back(line);
    }
    return lines;
}

// Each line is counted alone, so a pixel crossed by two lines counts twice.
long long visible_pixels(const std::vector<Line>& lines) {
    long long count = 0;
    Screen screen;
    screen.mode = 2;
    for (const Line& line : lines) {
        raster_line(screen, line.x1, line.y1, line.x2, line.y2, 1);
        // A line sets pixels only within the rectangle its ends span: counted there, and
        // that rectangle cleared again for the next line.
        const int left = std::max(0, std::min(line.x1, line.x2)), right = std::min(plane_width - 1, std::max(line.x1, line.x2));
        const int top = std::max(0, std::min(line.y1, line.y2)), bottom = std::min(plane_height - 1, std::max(line.y1, line.y2));
        // A line wholly beside the plane gives left > right (x 700 to 720 gives 700 and 639) and
        // must not reach the row arithmetic. One above or below gives top > bottom, which ends the
        // loop at once.
        for (int y = top; y <= bottom && left <= right; ++y) {
            std::uint8_t* row = screen.row(y) + left;
            count += std::count(row, row + (right - left + 1), 1);
            std::fill(row, row + (right - left + 1), 0);
        }
    }
    return count;
}

const std::vector<std::uint8_t>& maze() {
    static const std::vector<std::uint8_t> cells = [] {
        constexpr int width = 320, height = 200, cell = 4;  // corridors 3 pixels wide, walls 1
        constexpr int columns = width / cell, rows = height / cell;
        std::vector<std::uint8_t> plane(width * height, 3);
        std::vector<bool> visited(columns * rows, false);
        std::mt19937 random(7);
        std::vector<std::pair<int, int>> trail{{0, 0}};
        const auto open = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) plane[y * width + x] = 0;
        };
        visited[0] = true;
        open(1, 1, 3, 3);
        // Depth-first walk: a cell is pushed once, when first visited, and popped when no
        // unvisited neighbour remains. All 80 × 50 cells therefore join without loops.
        while (!trail.empty()) {
            const auto [cx, cy] = trail.back();
            std::vector<std::pair<int, int>> next;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx >= 0 && nx < columns && ny >= 0 && ny < rows && !visited[ny * columns + nx]) next.push_back({nx, ny});
            }
            if (next.empty()) {
                trail.pop_back();
                continue;
            }
            const auto [nx, ny] = next[random() % next.size()];
            visited[ny * columns + nx] = true;
            // The opened rectangle spans both cells and the wall between them: from (0, 0) to (1,
            // 0) it clears x 1..7, y 1..3, including the wall at x = 4.
            open(std::min(cx, nx) * cell + 1, std::min(cy, ny) * cell + 1, std::max(cx, nx) * cell + 3,
                 std::max(cy, ny) * cell + 3);
            trail.push_back({nx, ny});
        }
        return plane;
    }();
    return cells;
}

void write_fixtures(const std::string& directory) {
    std::ofstream lines(directory + "/lines.txt");
    for (const Line& line : random_lines()) lines << line.x1 << ' ' << line.y1 << ' ' << line.x2 << ' ' << line.y2 << '\n';
    std::ofstream pgm(directory + "/maze.pgm", std::ios::binary);
    // The colour numbers follow unscaled as one byte each, so walls are grey level 3 of 255.
    pgm << "P5\n320 200\n255\n";
    pgm.write(reinterpret_cast<const char*>(maze().data()), static_cast<std::streamsize>(maze().size()));
}

}  // namespace quillwork::bench
