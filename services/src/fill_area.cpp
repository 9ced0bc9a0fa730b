// The tiled flood fill. The region is found first on the screen as it is (a scanline flood
// with an explicit stack of seeds, never recursion), then painted span by span from the tile,
// so pixels the fill itself paints in the border colour never stop it. Rows are searched with
// memchr and painted by copying from the tile's rows spread across the screen's width.
#include <algorithm>
#include <cstring>
#include <vector>

#include "machine.h"
#include "pacing.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "screen_ops.h"

namespace quillwork {

namespace {

struct Span {
    int y;
    int left;
    int right;  // inclusive
};

class RegionFinder {
public:
    RegionFinder(const Screen& screen, std::uint8_t border)
        : screen_(screen), border_(border), width_(screen.pixel_width()),
          marked_(static_cast<std::size_t>(width_) * plane_height, 0) {
        seeds_.reserve(256);
        spans_.reserve(256);
    }

    std::vector<Span> find(int x, int y) {
        seeds_.push_back({x, y, {y, 1, 0}});
        while (!seeds_.empty()) {
            const Seed seed = seeds_.back();
            seeds_.pop_back();
            if (marked(seed.x, seed.y)) continue;
            const int left = border_before(seed.y, seed.x) + 1;
            const int right = border_from(seed.y, seed.x, width_ - 1) - 1;
            std::memset(&marked_[index(left, seed.y)], 1, static_cast<std::size_t>(right - left + 1));
            const Span span{seed.y, left, right};
            spans_.push_back(span);
            // The row the seed came from is all marked under its parent span: only the parts
            // this span reaches beyond it are looked at there again.
            const Span& parent = seed.parent;
            for (const int next : {seed.y - 1, seed.y + 1}) {
                if (next < 0 || next >= plane_height) continue;
                if (next == parent.y) {
                    seed_row(next, left, std::min(right, parent.left - 1), span);
                    seed_row(next, std::max(left, parent.right + 1), right, span);
                } else {
                    seed_row(next, left, right, span);
                }
            }
        }
        return std::move(spans_);
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    bool marked(int x, int y) const { return marked_[index(x, y)] != 0; }

    // The last border pixel of row y before x, or -1. Mazes have short runs, so a few pixels
    // are looked at one by one before the library search takes over.
    int border_before(int y, int x) const {
        const std::uint8_t* row = screen_.row(y);
        for (int near = x - 1; near >= std::max(0, x - 8); --near)
            if (row[near] == border_) return near;
        if (x <= 8) return -1;
        x -= 8;
        const void* found = ::memrchr(row, border_, static_cast<std::size_t>(x));
        return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : -1;
    }

    // The first border pixel of row y in [x, last], or last + 1.
    int border_from(int y, int x, int last) const {
        const std::uint8_t* row = screen_.row(y);
        for (const int near_end = std::min(last, x + 7); x <= near_end; ++x)
            if (row[x] == border_) return x;
        if (x > last) return last + 1;
        const void* found = std::memchr(row + x, border_, static_cast<std::size_t>(last - x + 1));
        return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : last + 1;
    }

    // One seed for each run of open pixels of row y within [left, right] that is not marked
    // yet. Marks always cover whole runs, so a run's first pixel tells for all of it.
    void seed_row(int y, int left, int right, const Span& parent) {
        const std::uint8_t* row = screen_.row(y);
        for (int x = left; x <= right;) {
            while (x <= right && row[x] == border_) ++x;
            if (x > right) break;
            if (!marked(x, y)) seeds_.push_back({x, y, parent});
            x = border_from(y, x, right);
        }
    }

    struct Seed {
        int x;
        int y;
        Span parent;  // the span whose row-neighbour this seed is (y: a row no seed comes from)
    };
    const Screen& screen_;
    std::uint8_t border_;
    int width_;
    std::vector<std::uint8_t> marked_;
    std::vector<Seed> seeds_;
    std::vector<Span> spans_;
};

// The tile's rows spread across the screen's width, made when a span first needs them.
class TileRows {
public:
    TileRows(const Screen& screen, std::string_view tile)
        : screen_(screen), tile_(tile), rows_(std::min<std::size_t>(tile.size(), plane_height)) {}

    const std::uint8_t* row_for(int y) {
        auto& row = rows_[static_cast<std::size_t>(y) % tile_.size()];
        if (row.empty()) row = spread(static_cast<std::uint8_t>(tile_[static_cast<std::size_t>(y) % tile_.size()]));
        return row.data();
    }

private:
    // Mode 1: four pixels of two bits, leftmost in the top bits; mode 2: eight of one bit.
    std::vector<std::uint8_t> spread(std::uint8_t byte) const {
        const bool four_colours = screen_.mode == 1;
        const int period = four_colours ? 4 : 8;
        std::vector<std::uint8_t> row(plane_width);
        for (int x = 0; x < period; ++x)
            row[static_cast<std::size_t>(x)] = four_colours ? static_cast<std::uint8_t>((byte >> (6 - 2 * x)) & 3)
                                                            : static_cast<std::uint8_t>((byte >> (7 - x)) & 1);
        for (int filled = period; filled < plane_width; filled *= 2)
            std::memcpy(row.data() + filled, row.data(), static_cast<std::size_t>(std::min(filled, plane_width - filled)));
        return row;
    }

    const Screen& screen_;
    std::string_view tile_;
    std::vector<std::vector<std::uint8_t>> rows_;
};

}  // namespace

void fill_area(float x, float y, std::string_view tile, std::optional<float> border) {
    Machine& m = machine();
    Screen& screen = m.screen;
    require_graphics(screen);
    if (tile.empty()) fail(5);
    const std::uint8_t border_colour = drawing_colour(screen, border);
    m.spend(cost::fill_area);
    const int sx = whole_number(x), sy = whole_number(y);
    if (sx < 0 || sx >= screen.pixel_width() || sy < 0 || sy >= plane_height) return;
    if (screen.pixel(sx, sy) == border_colour) return;

    const std::vector<Span> spans = RegionFinder(screen, border_colour).find(sx, sy);
    TileRows tile_rows(screen, tile);
    long long painted = 0;
    for (const Span& span : spans) {
        const auto width = static_cast<std::size_t>(span.right - span.left + 1);
        std::memcpy(screen.row(span.y) + span.left, tile_rows.row_for(span.y) + span.left, width);
        painted += static_cast<long long>(width);
    }
    ++screen.version;
    m.spend(cost::pixel * painted);
}

}  // namespace quillwork
