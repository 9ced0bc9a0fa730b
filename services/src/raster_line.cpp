// The pixels of a line: every pixel of the whole line that lies on the screen, and no other,
// so a far-off end point costs nothing extra. The line is walked with its longer axis
// increasing, cut once to the slices (runs of pixels sharing the other coordinate) on the
// screen, and set slice by slice with stores whose width is fixed for the whole line. Stores
// may overlap within a slice but never reach beyond it.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "raster_ops.h"

namespace quillwork {

namespace {

// Coordinates are held within ±2^30 (whole_number already saturates at ±10^9), which keeps
// every product below of a coordinate difference and a visible step inside 64 bits.
constexpr long long coordinate_limit = 1LL << 30;

// a / b and a % b for a >= 0, b > 0. Lines on and near the screen have numbers that fit in
// 32 bits, whose division takes a fraction of the time of a 64-bit one on many processors.
struct Division {
    long long quotient;
    long long remainder;
};

Division divide(long long a, long long b) {
    if (a <= 0xFFFFFFFFLL && b <= 0xFFFFFFFFLL) {
        const auto small_a = static_cast<std::uint32_t>(a), small_b = static_cast<std::uint32_t>(b);
        return {small_a / small_b, small_a % small_b};
    }
    return {a / b, a % b};
}

// The line as steps i = 0..run along its longer (major) axis, increasing; the other (minor)
// coordinate moves by minor_sign at the offset floor((2·i·rise + bias) / (2·run)). A line given
// from its far end is walked from its near end with the bias one less, so that a tie between
// two pixels still goes the way it goes from the given first end (away from it).
struct Path {
    long long major, minor;  // where step 0 lies
    long long run, rise;     // run >= rise >= 0, run > 0
    long long bias;          // run, or run - 1 when walked from the given second end
    long long minor_sign;    // +1 or -1
};

// The first step at minor offset k, for 1 <= k <= rise.
long long first_step_at(const Path& path, long long k) {
    return divide(2 * k * path.run - path.bias - 1, 2 * path.rise).quotient + 1;
}

struct StepRange {
    long long first;
    long long last;
    bool empty() const { return first > last; }
};

// The visible steps of a path and the minor offsets of the first and the last.
struct VisiblePart {
    StepRange steps;
    long long first_slice, last_slice;
};

// The steps of the path that lie within major 0..major_last and minor 0..minor_last. Where
// the minor clip sets an end, its slice is the clip's own; only a major clip needs a division.
VisiblePart visible_part(const Path& path, long long major_last, long long minor_last) {
    VisiblePart part{{std::max(0LL, -path.major), std::min(path.run, major_last - path.major)}, 0, path.rise};
    StepRange& steps = part.steps;
    const long long lowest = std::max(0LL, path.minor_sign > 0 ? -path.minor : path.minor - minor_last);
    const long long highest = std::min(path.rise, path.minor_sign > 0 ? minor_last - path.minor : path.minor);
    if (lowest > highest) return {{1, 0}, 0, 0};
    bool first_known = steps.first == 0;
    if (lowest > 0) {
        const long long at_lowest = first_step_at(path, lowest);
        if (at_lowest >= steps.first) {
            steps.first = at_lowest;
            part.first_slice = lowest;
            first_known = true;
        }
    }
    bool last_known = steps.last == path.run;
    if (highest < path.rise) {
        const long long before_next = first_step_at(path, highest + 1) - 1;
        if (before_next <= steps.last) {
            steps.last = before_next;
            part.last_slice = highest;
            last_known = true;
        }
    }
    if (steps.empty()) return part;
    if (!first_known) part.first_slice = divide(2 * steps.first * path.rise + path.bias, 2 * path.run).quotient;
    if (!last_known) part.last_slice = divide(2 * steps.last * path.rise + path.bias, 2 * path.run).quotient;
    return part;
}

// The colour in every byte of a 16-byte block, the source of every store along a row. Made
// where it is used, so that it stays in registers.
struct Colour {
    std::uint8_t bytes[16];
    explicit Colour(std::uint8_t colour) { std::memset(bytes, colour, sizeof bytes); }
};

template <int width>
void store(std::uint8_t* at, const Colour& colour) {
    std::memcpy(at, colour.bytes, width);
}

// Sets n >= 1 pixels along a row, as two stores of the widest size that fits (they overlap
// unless n is that size or twice it).
void set_row_run(std::uint8_t* at, long long n, std::uint8_t colour_number) {
    const Colour colour(colour_number);
    if (n > 32) {
        std::memset(at, colour_number, static_cast<std::size_t>(n));
    } else if (n >= 16) {
        store<16>(at, colour);
        store<16>(at + n - 16, colour);
    } else if (n >= 8) {
        store<8>(at, colour);
        store<8>(at + n - 8, colour);
    } else if (n >= 4) {
        store<4>(at, colour);
        store<4>(at + n - 4, colour);
    } else if (n >= 2) {
        store<2>(at, colour);
        store<2>(at + n - 2, colour);
    } else {
        store<1>(at, colour);
    }
}

// Sets n >= 1 pixels `along` apart (down a column, or along a diagonal).
void set_strided_run(std::uint8_t* at, long long n, std::ptrdiff_t along, std::uint8_t colour) {
    for (long long i = 0; i < n; ++i) at[i * along] = colour;
}

// The slices between the first and the last visible one: each `whole` or whole + 1 pixels,
// the longer one whenever the error, stepped down by `part`, falls below zero (then it gains
// twice_rise). Run-slice stepping: additions and a conditional move only.
struct Slices {
    long long whole;
    long long part;
    long long twice_rise;
    long long error;  // of the first of them, 0 <= error < twice_rise
    long long count;
};

// Whole slices along rows, `width` a power of two with width <= whole < 2·width (0: whole >=
// 64): each slice is set by stores of `width` bytes at both its ends, which cover it.
// Returns where the slice after them starts.
template <int width>
std::uint8_t* row_slices(std::uint8_t* at, Slices slices, std::ptrdiff_t row_step, std::uint8_t colour_number) {
    const Colour colour(colour_number);
    long long error = slices.error;
    for (long long left = slices.count; left > 0; --left) {
        const long long stepped = error - slices.part;
        const long long longer = stepped < 0 ? 1 : 0;
        error = stepped < 0 ? stepped + slices.twice_rise : stepped;
        const long long n = slices.whole + longer;
        if constexpr (width == 0) {
            std::memset(at, colour_number, static_cast<std::size_t>(n));
        } else if constexpr (width <= 16) {
            store<width>(at, colour);
            store<width>(at + n - width, colour);
        } else {
            static_assert(width == 32);
            store<16>(at, colour);
            store<16>(at + 16, colour);
            store<16>(at + n - 32, colour);
            store<16>(at + n - 16, colour);
        }
        at += n + row_step;
    }
    return at;
}

// Whole slices of pixels `along` apart (down columns or diagonals), each `whole` pixels or
// one more (whole 0: known only at run time); `column` says along is plane_width, known at
// compile time. The last pixel of each slice is set again, or the one after it, so every
// slice is the same stores. Returns where the slice after them starts.
template <int whole, bool column>
std::uint8_t* strided_slices(std::uint8_t* at, Slices slices, std::ptrdiff_t along_at_run_time, std::ptrdiff_t between,
                             std::uint8_t colour) {
    const std::ptrdiff_t along = column ? plane_width : along_at_run_time;
    const long long pixels = whole != 0 ? whole : slices.whole;
    const std::ptrdiff_t short_step = pixels * along + between;
    const std::ptrdiff_t last_pixel = (pixels - 1) * along;
    long long error = slices.error;
    for (long long left = slices.count; left > 0; --left) {
        const long long stepped = error - slices.part;
        const std::ptrdiff_t extra = stepped < 0 ? along : 0;
        error = stepped < 0 ? stepped + slices.twice_rise : stepped;
        if constexpr (whole != 0) {
            for (long long i = 0; i < pixels; ++i) at[i * along] = colour;
        } else {
            long long i = 0;
            for (; i + 4 <= pixels; i += 4) {
                at[i * along] = colour;
                at[(i + 1) * along] = colour;
                at[(i + 2) * along] = colour;
                at[(i + 3) * along] = colour;
            }
            for (; i < pixels; ++i) at[i * along] = colour;
        }
        at[last_pixel + extra] = colour;
        at += short_step + extra;
    }
    return at;
}

std::uint8_t* row_slices_of_any_width(std::uint8_t* at, const Slices& slices, std::ptrdiff_t row_step,
                                      std::uint8_t colour) {
    switch (std::bit_width(static_cast<unsigned long long>(slices.whole))) {
    case 1: return row_slices<1>(at, slices, row_step, colour);
    case 2: return row_slices<2>(at, slices, row_step, colour);
    case 3: return row_slices<4>(at, slices, row_step, colour);
    case 4: return row_slices<8>(at, slices, row_step, colour);
    case 5: return row_slices<16>(at, slices, row_step, colour);
    case 6: return row_slices<32>(at, slices, row_step, colour);
    default: return row_slices<0>(at, slices, row_step, colour);
    }
}

template <bool column>
std::uint8_t* strided_slices_of_any_length(std::uint8_t* at, const Slices& slices, std::ptrdiff_t along,
                                           std::ptrdiff_t between, std::uint8_t colour) {
    switch (slices.whole) {
    case 2: return strided_slices<2, column>(at, slices, along, between, colour);
    case 3: return strided_slices<3, column>(at, slices, along, between, colour);
    case 4: return strided_slices<4, column>(at, slices, along, between, colour);
    case 5: return strided_slices<5, column>(at, slices, along, between, colour);
    case 6: return strided_slices<6, column>(at, slices, along, between, colour);
    case 7: return strided_slices<7, column>(at, slices, along, between, colour);
    case 8: return strided_slices<8, column>(at, slices, along, between, colour);
    default: return strided_slices<0, column>(at, slices, along, between, colour);
    }
}

}  // namespace

void raster_line(Screen& screen, long long x1, long long y1, long long x2, long long y2, std::uint8_t colour) {
    x1 = std::clamp(x1, -coordinate_limit, coordinate_limit);
    y1 = std::clamp(y1, -coordinate_limit, coordinate_limit);
    x2 = std::clamp(x2, -coordinate_limit, coordinate_limit);
    y2 = std::clamp(y2, -coordinate_limit, coordinate_limit);
    const long long right = screen.pixel_width() - 1;
    const long long bottom = plane_height - 1;
    const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    long long major1 = x_major ? x1 : y1, minor1 = x_major ? y1 : x1;
    long long major2 = x_major ? x2 : y2, minor2 = x_major ? y2 : x2;
    // Walked from the end with the smaller major coordinate; the swap by mask, as lines come
    // from either end equally often and a branch on it would be guessed wrong half the time.
    const long long swap = major2 < major1 ? -1 : 0;
    const long long major_swap = (major1 ^ major2) & swap, minor_swap = (minor1 ^ minor2) & swap;
    major1 ^= major_swap;
    major2 ^= major_swap;
    minor1 ^= minor_swap;
    minor2 ^= minor_swap;
    const Path path{major1, minor1, major2 - major1, std::llabs(minor2 - minor1), major2 - major1 + swap,
                    minor2 < minor1 ? -1 : 1};
    if (path.run == 0) {
        if (x1 >= 0 && x1 <= right && y1 >= 0 && y1 <= bottom) {
            screen.row(static_cast<int>(y1))[x1] = colour;
            ++screen.version;
        }
        return;
    }
    const bool clipped = x1 < 0 || x1 > right || y1 < 0 || y1 > bottom || x2 < 0 || x2 > right || y2 < 0 || y2 > bottom;
    const VisiblePart part = clipped ? visible_part(path, x_major ? right : bottom, x_major ? bottom : right)
                                     : VisiblePart{{0, path.run}, 0, path.rise};
    if (part.steps.empty()) return;
    ++screen.version;

    const auto address = [&](long long step, long long slice) {
        const long long major = path.major + step, minor = path.minor + path.minor_sign * slice;
        return screen.pixels.data() + (x_major ? minor * plane_width + major : major * plane_width + minor);
    };
    std::uint8_t* at = address(part.steps.first, part.first_slice);
    std::uint8_t* const last_at = address(part.steps.last, part.last_slice);
    const std::ptrdiff_t major_stride = x_major ? 1 : plane_width;
    const std::ptrdiff_t minor_stride = path.minor_sign * (x_major ? plane_width : 1);

    // The slices to walk: runs along the major axis, or, where the minor coordinate moves on
    // at more than every other step, runs along the diagonal: the same walk on the path
    // sheared by its major offset, whose offset i - offset(i) =
    // floor((2·i·(run - rise) + 2·run - 1 - bias) / (2·run)) has the same form, with a rise
    // below half the run, so its slices are two pixels or longer.
    const bool diagonal = 2 * path.rise > path.run;
    const long long rise = diagonal ? path.run - path.rise : path.rise;
    const long long bias = diagonal ? 2 * path.run - 1 - path.bias : path.bias;
    const long long first_slice = diagonal ? part.steps.first - part.first_slice : part.first_slice;
    const long long last_slice = diagonal ? part.steps.last - part.last_slice : part.last_slice;
    const std::ptrdiff_t along = diagonal ? major_stride + minor_stride : major_stride;
    const std::ptrdiff_t between = diagonal ? -minor_stride : minor_stride;
    if (first_slice == last_slice) {
        if (along == 1)
            set_row_run(at, last_at - at + 1, colour);
        else
            set_strided_run(at, part.steps.last - part.steps.first + 1, along, colour);
        return;
    }

    // The first slice from the first visible step, the whole slices, the last slice up to the
    // last visible step.
    const long long twice_run = 2 * path.run;
    const long long twice_rise = 2 * rise;
    const long long first_remainder = 2 * part.steps.first * rise + bias - first_slice * twice_run;
    const long long first_length = divide(twice_run - first_remainder + twice_rise - 1, twice_rise).quotient;
    const Division per_slice = divide(twice_run, twice_rise);
    const Slices slices{per_slice.quotient, per_slice.remainder, twice_rise,
                        first_length * twice_rise + first_remainder - twice_run, last_slice - first_slice - 1};
    if (along == 1) {
        set_row_run(at, first_length, colour);
        at = row_slices_of_any_width(at + first_length + between, slices, between, colour);
        set_row_run(at, last_at - at + 1, colour);
    } else {
        const long long last_remainder = 2 * part.steps.last * rise + bias - last_slice * twice_run;
        const long long last_length = divide(last_remainder, twice_rise).quotient + 1;
        set_strided_run(at, first_length, along, colour);
        at += first_length * along + between;
        at = diagonal ? strided_slices_of_any_length<false>(at, slices, along, between, colour)
                      : strided_slices_of_any_length<true>(at, slices, along, between, colour);
        set_strided_run(at, last_length, along, colour);
    }
}

}  // namespace quillwork
