// What the wordtint tests share: key scripts that type groups, the tones the machine's
// generator gives, and the flip areas with the pixels a flip should leave.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace quillwork::testing {

// Tones in test failures as "742 Hz for 2 ticks".
void PrintTo(const Tone& tone, std::ostream* out);

}  // namespace quillwork::testing

namespace wordtint::testing {

using quillwork::testing::Dump;
using quillwork::testing::Tone;

// A group as typed: the nouns and the colour answers as the keys that type them.
struct TypedGroup {
    std::string first_noun;
    std::string first_choice;
    std::string last_noun;
    std::string last_choice;
};

// "N" to the OPEN FILE question, the count, then each group's four answers.
std::string typed_groups(const std::string& count, const std::vector<TypedGroup>& groups);

// Keeps the script from pressing a key while the show polls, so the show runs to its end.
inline const std::string whole_show = "{wait 100000000}";

// The first `count` tones: frequency from the generator S = (S × 16598013 + 12820163) mod 2^24
// started at 0x050000, as floor(1000 × S / 2^24) + 37, each for 2 ticks.
std::vector<Tone> generator_tones(std::size_t count);

// Tones a group sounds: one a row of the first noun, and per row of the last noun one at the
// first step, one at the limit and one at half the limit when that falls in the row.
std::size_t tones_of_typed_group(std::size_t last_noun_length);

// Pixel columns and rows of a flip area, on the screen only (both ends included).
struct FlipArea {
    int left, right, top, bottom;
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
FlipArea first_flip_area(std::size_t noun_length);
FlipArea last_flip_area(std::size_t noun_length);

// Checks `after` against `before` over the area: each letter pixel (colour 3 before) in the
// ink that `ink(x, y)` gives, every other pixel colour 3; `skip` pixels are not checked.
// Returns the number of letter pixels found.
int expect_flipped(const Dump& before, const Dump& after, const FlipArea& area,
                    const std::function<int(int x, int y)>& ink, const std::string& what,
                    const std::vector<std::pair<int, int>>& skip = {});

// Checks that every pixel outside the areas is as it was.
void expect_unchanged_outside(const Dump& before, const Dump& after, const std::vector<FlipArea>& areas,
                              const std::string& what);

// A text row as the dump shows it: the text and blanks up to the width.
std::string padded(const std::string& text, std::size_t width);

// The noun file line of a group: "CAT","DOG",1,94,3,134 and CR LF.
std::string group_line(const std::string& first_noun, const std::string& last_noun, const std::string& numbers);

}  // namespace wordtint::testing
