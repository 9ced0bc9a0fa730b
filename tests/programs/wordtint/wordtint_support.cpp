// Key scripts, generator tones and flip checks for the wordtint tests.
#include "wordtint_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillwork::testing {

// Kept in the namespace of Tone so that GoogleTest finds it by argument-dependent lookup when it
// prints a tone or a vector of them.
void PrintTo(const Tone& tone, std::ostream* out) { *out << tone.frequency << " Hz for " << tone.duration << " ticks"; }

}  // namespace quillwork::testing

namespace wordtint::testing {

// The count is typed as given and not checked against the number of groups. An empty answer leaves
// a bare {enter}; CAT, 1, DOG, 3 with count 1 gives
// N{enter}1{enter}CAT{enter}1{enter}DOG{enter}3{enter}.
std::string typed_groups(const std::string& count, const std::vector<TypedGroup>& groups) {
    std::string keys = "N{enter}" + count + "{enter}";
    for (const TypedGroup& group : groups)
        keys += group.first_noun + "{enter}" + group.first_choice + "{enter}" + group.last_noun + "{enter}" +
                group.last_choice + "{enter}";
    return keys;
}

std::vector<Tone> generator_tones(std::size_t count) {
    std::vector<Tone> tones;
    std::uint64_t state = 0x050000;
    for (std::size_t i = 0; i < count; ++i) {
        // The state advances before it is used, so the first tone comes from the seed's successor:
        // 327680 becomes 11837123, r is about 0.7055, and the tone is 705 + 37 = 742 Hz.
        state = (state * 16598013 + 12820163) % (1u << 24);
        const double r = static_cast<double>(state) / (1u << 24);
        tones.push_back({static_cast<int>(std::floor(1000 * r)) + 37, 2});
    }
    return tones;
}

std::size_t tones_of_typed_group(std::size_t last_noun_length) {
    const int limit = std::min(8 * static_cast<int>(last_noun_length) + 110, 320);
    std::size_t per_row = 0;
    for (int x = 110; x <= limit; ++x)
        if (x == 110 || 2 * x == limit || x == limit) ++per_row;
    return 11 + 11 * per_row;
}

FlipArea first_flip_area(std::size_t noun_length) {
    // Pixels lie one to the right of the steps: CAT steps from 70 to its limit 94 and covers
    // columns 71 to 95. The cap at 319 keeps pixel reads on the screen.
    return {71, std::min(8 * static_cast<int>(noun_length) + 71, 319), 71, 81};
}

FlipArea last_flip_area(std::size_t noun_length) {
    return {111, std::min(8 * static_cast<int>(noun_length) + 111, 319), 95, 105};
}

int expect_flipped(const Dump& before, const Dump& after, const FlipArea& area,
                    const std::function<int(int x, int y)>& ink, const std::string& what,
                    const std::vector<std::pair<int, int>>& skip) {
    int wrong = 0;
    int letters = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            // A skipped pixel is also left out of the returned letter count.
            if (std::find(skip.begin(), skip.end(), std::pair{x, y}) != skip.end()) continue;
            const bool letter = before.pixel(x, y) == 3;
            letters += letter;
            const int expected = letter ? ink(x, y) : 3;
            // The counter rises only on a mismatch; the first five are reported singly, and the
            // total is checked after the loops.
            if (after.pixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") of a " << (letter ? "letter" : "blank")
                              << " should be " << expected << ", came " << after.pixel(x, y);
        }
    EXPECT_EQ(wrong, 0) << what << ": pixels of the flip area not as expected";
    return letters;
}

void expect_unchanged_outside(const Dump& before, const Dump& after, const std::vector<FlipArea>& areas,
                              const std::string& what) {
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (std::any_of(areas.begin(), areas.end(), [&](const FlipArea& area) { return area.holds(x, y); })) continue;
            if (after.pixel(x, y) != before.pixel(x, y) && ++changed <= 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") outside the flips changed from "
                              << before.pixel(x, y) << " to " << after.pixel(x, y);
        }
    EXPECT_EQ(changed, 0) << what << ": pixels outside the flip areas changed";
}

std::string padded(const std::string& text, std::size_t width) {
    // Longer text comes back uncut; without this test the unsigned subtraction would wrap round.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string group_line(const std::string& first_noun, const std::string& last_noun, const std::string& numbers) {
    // Nouns go in unescaped, and the numbers stay text so that a value such as 0.5 keeps its exact
    // spelling.
    return "\"" + first_noun + "\",\"" + last_noun + "\"," + numbers + "\r\n";
}

}  // namespace wordtint::testing
