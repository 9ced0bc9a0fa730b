// The tiled flood fill. The region is found first on the screen as it is (a scanline flood
// with an explicit stack of seeds, never recursion), then painted span by span from the tile,
// so pixels the fill itself paints in the border colour never stop it.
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
          marked_(static_cast<std::size_t>(width_) * plane_height, 0) {}

    std::vector<Span> find(int x, int y) {
        seeds_.push_back({x, y});
        while (!seeds_.empty()) {
            const auto [sx, sy] = seeds_.back();
            seeds_.pop_back();
            if (marked(sx, sy)) continue;
            const std::uint8_t* row = screen_.row(sy);
            int left = sx;
            while (left > 0 && row[left - 1] != border_) --left;
            const void* stop = std::memchr(row + sx, border_, static_cast<std::size_t>(width_ - sx));
            const int right = stop ? static_cast<int>(static_cast<const std::uint8_t*>(stop) - row) - 1 : width_ - 1;
            std::memset(&marked_[static_cast<std::size_t>(sy) * width_ + left], 1,
                        static_cast<std::size_t>(right - left + 1));
            spans_.push_back({sy, left, right});
            if (sy > 0) seed_row(sy - 1, left, right);
            if (sy < plane_height - 1) seed_row(sy + 1, left, right);
        }
        return std::move(spans_);
    }

private:
    bool marked(int x, int y) const { return marked_[static_cast<std::size_t>(y) * width_ + x] != 0; }

    // One seed for each run of open, unmarked pixels of row y within [left, right].
    void seed_row(int y, int left, int right) {
        const std::uint8_t* row = screen_.row(y);
        int x = left;
        while (x <= right) {
            while (x <= right && (row[x] == border_ || marked(x, y))) ++x;
            if (x > right) break;
            seeds_.push_back({x, y});
            while (x <= right && row[x] != border_ && !marked(x, y)) ++x;
        }
    }

    struct Seed {
        int x;
        int y;
    };
    const Screen& screen_;
    std::uint8_t border_;
    int width_;
    std::vector<std::uint8_t> marked_;
    std::vector<Seed> seeds_;
    std::vector<Span> spans_;
};

// The colours of one tile byte for pixels x mod 4 (mode 1) or x mod 8 (mode 2).
struct TileRow {
    std::uint8_t colour[8];
    int period;
};

TileRow tile_row(const Screen& screen, std::uint8_t byte) {
    TileRow row{};
    if (screen.mode == 1) {
        row.period = 4;
        for (int i = 0; i < 4; ++i) row.colour[i] = static_cast<std::uint8_t>((byte >> (6 - 2 * i)) & 3);
    } else {
        row.period = 8;
        for (int i = 0; i < 8; ++i) row.colour[i] = static_cast<std::uint8_t>((byte >> (7 - i)) & 1);
    }
    return row;
}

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
    long long painted = 0;
    for (const Span& span : spans) {
        const TileRow row = tile_row(screen, static_cast<std::uint8_t>(tile[static_cast<std::size_t>(span.y) % tile.size()]));
        std::uint8_t* pixels = screen.row(span.y);
        for (int px = span.left; px <= span.right; ++px) pixels[px] = row.colour[px % row.period];
        painted += span.right - span.left + 1;
    }
    ++screen.version;
    m.spend(cost::pixel * painted);
}

}  // namespace quillwork
