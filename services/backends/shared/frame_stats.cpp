// Whole-number arithmetic only: a fixed point of three and two decimals, rounded half up.
#include "frame_stats.h"

#include <string_view>

namespace quillwork {

namespace {

// Appends `value` / 10^decimals with that many decimals.
std::size_t append_fixed(char* out, unsigned __int128 value, int decimals) {
    // Ample for a 128-bit number, which has at most 39 digits.
    char digits[48];
    int count = 0;
    // Digits come out lowest first and are reversed below. At least decimals + 1 are made, so 5
    // with three decimals gives "0.005".
    do {
        digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value > 0 || count <= decimals);
    std::size_t length = 0;
    for (int i = count - 1; i >= 0; --i) {
        out[length++] = digits[i];
        if (i == decimals && decimals > 0) out[length++] = '.';
    }
    return length;
}

// No terminating zero is written; callers go by the returned length.
std::size_t append(char* out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = text[i];
    return text.size();
}

}  // namespace

std::size_t frame_stats_text(char* out, std::uint64_t frames, std::int64_t nanoseconds) {
    const auto span = static_cast<unsigned __int128>(nanoseconds > 0 ? nanoseconds : 0);
    std::size_t length = append(out, "frames ");
    length += append_fixed(out + length, frames, 0);
    length += append(out + length, "\nseconds ");
    // Half a millisecond is added before dividing: 1'234'500'000 ns becomes 1235, written "1.235".
    length += append_fixed(out + length, (span + 500'000) / 1'000'000, 3);
    length += append(out + length, "\nframes_per_second ");
    // Hundredths of a frame per second: 100 frames in 3'000'000'000 ns give 3333, written "33.33".
    // A span of zero gives 0.00 instead of a division by zero, and 128 bits hold the product for
    // any frame count.
    const unsigned __int128 hundredths = span > 0 ? (static_cast<unsigned __int128>(frames) * 100'000'000'000 + span / 2) / span : 0;
    length += append_fixed(out + length, hundredths, 2);
    length += append(out + length, "\n");
    return length;
}

}  // namespace quillwork
