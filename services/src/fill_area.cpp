// The tiled flood fill. The region is found first on the screen as it is (a scanline flood
// with an explicit stack of seeds, never recursion), then painted span by span from the tile,
// so pixels the fill itself paints in the border colour never stop it. Rows are searched with
// memchr and painted from the tile's rows spread across the screen's width (a row of one colour
// by memset). The marks, stacks and spread rows are the machine's, kept from fill to fill: a
// fill allocates nothing once the machine has filled before, and clears only the marks it set.
#include <algorithm>
#include <bit>
#include <cstdint>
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

using Span = FillSpan;

// The marks of the region found so far, a bit a pixel.
class Marks {
public:
    explicit Marks(std::uint64_t* words) : words_(words) {}
    bool marked(int x, int y) const { return (row(y)[x >> 6] >> (x & 63) & 1) != 0; }

    // Word by word, each word or-ed with its part of the span: no library call, whose masked
    // stores would hold up the next read of a neighbouring word.
    void set(const FillSpan& span) {
        std::uint64_t* words = row(span.y);
        const int first = span.left >> 6, last = span.right >> 6;
        const std::uint64_t from_left = ~0ULL << (span.left & 63), to_right = ~0ULL >> (63 - (span.right & 63));
        for (int word = first; word <= last; ++word) {
            std::uint64_t bits = ~0ULL;
            if (word == first) bits &= from_left;
            if (word == last) bits &= to_right;
            words[word] |= bits;
        }
    }

    // Once the search is over: the marks of the span's whole row, other spans' with them
    // (one fixed block of stores).
    void clear_row_of(const FillSpan& span) {
        std::uint64_t* words = row(span.y);
        for (int word = 0; word < FillScratch::mark_words_per_row; ++word) words[word] = 0;
    }

private:
    std::uint64_t* row(int y) const { return words_ + static_cast<std::size_t>(y) * FillScratch::mark_words_per_row; }
    std::uint64_t* words_;
};

// Clears the marks of the spans found, and forgets them, when the fill ends before they are
// painted (which clears them as it goes).
class RegionMarks {
public:
    explicit RegionMarks(FillScratch& scratch) : scratch_(scratch) {
        if (scratch_.marks.empty())
            scratch_.marks.assign(static_cast<std::size_t>(FillScratch::mark_words_per_row) * plane_height, 0);
    }
    ~RegionMarks() {
        Marks marks(scratch_.marks.data());
        for (const FillSpan& span : scratch_.spans) marks.clear_row_of(span);
        scratch_.spans.clear();
    }
    RegionMarks(const RegionMarks&) = delete;
    RegionMarks& operator=(const RegionMarks&) = delete;

private:
    FillScratch& scratch_;
};

class RegionFinder {
public:
    RegionFinder(const Screen& screen, std::uint8_t border, FillScratch& scratch)
        : screen_(screen), border_(border), width_(screen.pixel_width()), marks_(scratch.marks.data()),
          seeds_(scratch.seeds), spans_(scratch.spans) {}

    // The region's spans, each marked; recorded before it is marked, so that RegionMarks
    // finds every mark.
    const std::vector<Span>& find(int x, int y) {
        seeds_.clear();
        seeds_.push_back({x, y, x - 1, -1});
        while (!seeds_.empty()) {
            const Seed seed = seeds_.back();
            seeds_.pop_back();
            if (marks_.marked(seed.x, seed.y)) continue;
            const int left = border_before(seed.y, seed.x) + 1;
            const int right = border_from(seed.y, seed.open_to + 1, width_ - 1) - 1;
            const int found = add_span({seed.y, left, right});
            // The row the seed came from is all marked under its parent span: only the parts
            // this span reaches beyond it are looked at there again.
            const Span parent = seed.parent >= 0 ? spans_[static_cast<std::size_t>(seed.parent)] : Span{-1, 1, 0};
            const auto seed_neighbour = [&](int next) {
                if (next == parent.y) {
                    if (left < parent.left) seed_row(next, left, std::min(right, parent.left - 1), found);
                    if (right > parent.right) seed_row(next, std::max(left, parent.right + 1), right, found);
                } else {
                    walk_on(next, next - seed.y, left, right, found);
                }
            };
            if (seed.y > 0) seed_neighbour(seed.y - 1);
            if (seed.y < plane_height - 1) seed_neighbour(seed.y + 1);
        }
        return spans_;
    }

private:
    using Seed = FillSeed;

    // Records the span, then marks it; its index in the spans.
    int add_span(const Span& span) {
        spans_.push_back(span);
        marks_.set(span);
        return static_cast<int>(spans_.size()) - 1;
    }

    // Rows that go on exactly as the span `from` of the row before (left..right, walled in at
    // both ends), straight on by `step`, are spans at once, without a seed each: their row back
    // is all marked already. The open areas of a fill are mostly such rows. The first row that
    // goes on otherwise is seeded as any other.
    void walk_on(int y, int step, int left, int right, int from) {
        while (goes_on_exactly(y, left, right)) {
            from = add_span({y, left, right});
            y += step;
            if (y < 0 || y >= plane_height) return;
        }
        seed_row(y, left, right, from);
    }

    bool goes_on_exactly(int y, int left, int right) const {
        const std::uint8_t* row = screen_.row(y);
        return (left == 0 || row[left - 1] == border_) && (right == width_ - 1 || row[right + 1] == border_) &&
               !marks_.marked(left, y) && border_from(y, left, right) > right;
    }

    // Where the first pixel of the border colour is among the 8 from `at`, or 8 if none is:
    // one word compared at once, where the lowest address is the lowest byte.
    int border_among_eight(const std::uint8_t* at) const {
        if constexpr (std::endian::native != std::endian::little) {
            for (int i = 0; i < 8; ++i)
                if (at[i] == border_) return i;
            return 8;
        } else {
            std::uint64_t eight;
            std::memcpy(&eight, at, sizeof eight);
            const std::uint64_t zero_where_border = eight ^ (0x0101010101010101ULL * border_);
            // The lowest zero byte sets its top bit here; bytes above it may too, wrongly.
            const std::uint64_t found =
                (zero_where_border - 0x0101010101010101ULL) & ~zero_where_border & 0x8080808080808080ULL;
            return found == 0 ? 8 : std::countr_zero(found) / 8;
        }
    }

    // The last border pixel of row y before x, or -1. Mazes have short runs, so the 8 pixels
    // before x are looked at first, then the library search takes over.
    int border_before(int y, int x) const {
        const std::uint8_t* row = screen_.row(y);
        const int near = std::max(0, x - 8);
        for (int at = x - 1; at >= near; --at)
            if (row[at] == border_) return at;
        if (near == 0) return -1;
        const void* found = ::memrchr(row, border_, static_cast<std::size_t>(near));
        return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : -1;
    }

    // The first border pixel of row y in [x, last], or last + 1. The first 8 pixels in one
    // word, then the library search.
    int border_from(int y, int x, int last) const {
        if (x > last) return last + 1;
        const std::uint8_t* row = screen_.row(y);
        if (last - x >= 7) {
            const int among = border_among_eight(row + x);
            if (among < 8) return x + among;
            x += 8;
        }
        if (x > last) return last + 1;
        const void* found = std::memchr(row + x, border_, static_cast<std::size_t>(last - x + 1));
        return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row) : last + 1;
    }

    // One seed for each run of open pixels of row y within [left, right] that is not marked
    // yet, with how far the run is known open. Marks always cover whole runs, so a run's first
    // pixel tells for all of it.
    void seed_row(int y, int left, int right, int parent) {
        const std::uint8_t* row = screen_.row(y);
        for (int x = left; x <= right;) {
            while (x <= right && row[x] == border_) ++x;
            if (x > right) break;
            const int end = border_from(y, x, right);
            if (!marks_.marked(x, y)) seeds_.push_back({x, y, end - 1, parent});
            x = end;
        }
    }

    const Screen& screen_;
    std::uint8_t border_;
    int width_;
    Marks marks_;
    std::vector<Seed>& seeds_;
    std::vector<Span>& spans_;
};

// Paints spans from the tile's rows spread across the screen's width, each made when a span
// first needs it; a row of one colour with memset instead.
class TilePainter {
public:
    TilePainter(Screen& screen, std::string_view tile, FillScratch& scratch)
        : screen_(screen), tile_(tile), scratch_(scratch) {
        if (scratch_.tile_rows.empty()) scratch_.tile_rows.assign(static_cast<std::size_t>(plane_width) * plane_height, 0);
        std::fill_n(scratch_.tile_row_made.begin(), std::min<std::size_t>(tile.size(), plane_height), false);
        // Which tile row each screen row takes, counted once rather than divided for each span.
        for (std::size_t y = 0, which = 0; y < plane_height; ++y, which = which + 1 == tile.size() ? 0 : which + 1)
            scratch_.tile_row_of[y] = static_cast<std::uint8_t>(which);
    }

    void paint(const FillSpan& span) {
        const std::size_t which = scratch_.tile_row_of[static_cast<std::size_t>(span.y)];
        std::uint8_t* const to = screen_.row(span.y) + span.left;
        const auto width = static_cast<std::size_t>(span.right - span.left + 1);
        if (!scratch_.tile_row_made[which]) make_row(which);
        const int colour = scratch_.tile_row_colour[which];
        if (colour >= 0)
            std::memset(to, colour, width);
        else
            std::memcpy(to, scratch_.tile_rows.data() + which * plane_width + span.left, width);
    }

private:
    // The tile row spread across the width, and its one colour if it has only one (-1 if not).
    void make_row(std::size_t which) {
        std::uint8_t* row = scratch_.tile_rows.data() + which * plane_width;
        spread(static_cast<std::uint8_t>(tile_[which]), row);
        const bool one_colour = std::all_of(row, row + 8, [&](std::uint8_t pixel) { return pixel == row[0]; });
        scratch_.tile_row_colour[which] = one_colour ? row[0] : -1;
        scratch_.tile_row_made[which] = true;
    }

    // Mode 1: four pixels of two bits, leftmost in the top bits; mode 2: eight of one bit.
    void spread(std::uint8_t byte, std::uint8_t* row) const {
        const bool four_colours = screen_.mode == 1;
        const int period = four_colours ? 4 : 8;
        for (int x = 0; x < period; ++x)
            row[x] = four_colours ? static_cast<std::uint8_t>((byte >> (6 - 2 * x)) & 3)
                                  : static_cast<std::uint8_t>((byte >> (7 - x)) & 1);
        for (int filled = period; filled < plane_width; filled *= 2)
            std::memcpy(row + filled, row, static_cast<std::size_t>(std::min(filled, plane_width - filled)));
    }

    Screen& screen_;
    std::string_view tile_;
    FillScratch& scratch_;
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

    FillScratch& scratch = m.fill_scratch;
    const RegionMarks region(scratch);
    const std::vector<Span>& spans = RegionFinder(screen, border_colour, scratch).find(sx, sy);
    // Each span painted, then its marks cleared while they are at hand.
    TilePainter painter(screen, tile, scratch);
    Marks marks(scratch.marks.data());
    long long painted = 0;
    for (const Span& span : spans) {
        painter.paint(span);
        marks.clear_row_of(span);
        painted += span.right - span.left + 1;
    }
    scratch.spans.clear();
    ++screen.version;
    m.spend(cost::pixel * painted);
}

}  // namespace quillwork
