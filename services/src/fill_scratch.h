// What fill_area keeps with the machine from one fill to the next, so that a fill allocates
// nothing once the machine has filled before: the marks of the region being found, a bit a
// pixel (all clear between fills: a fill clears the spans it marked), its seed stack, its
// spans, and the tile's rows spread across the screen's width. fill_area.cpp owns the contents.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen_state.h"

namespace quillwork {

struct FillSpan {
    int y;
    int left;
    int right;  // inclusive
};

struct FillSeed {
    int x;
    int y;
    int open_to;      // the run from x is open up to here at least (x - 1: not looked at yet)
    int parent;       // the span (in spans) whose row-neighbour this seed is; -1 for none
};

struct FillScratch {
    static constexpr int mark_words_per_row = plane_width / 64;
    std::vector<std::uint64_t> marks;     // mark_words_per_row a row once a fill has run; bit x % 64 of word x / 64
    std::vector<FillSeed> seeds;
    std::vector<FillSpan> spans;          // of the fill under way, each one marked
    std::vector<std::uint8_t> tile_rows;  // plane_width a tile row, as many as the tile has (up to 200)
    std::array<bool, plane_height> tile_row_made{};
    std::array<int, plane_height> tile_row_colour{};       // of a made row: its one colour, or -1
    std::array<std::uint8_t, plane_height> tile_row_of{};  // the tile row each screen row takes
};

}  // namespace quillwork
