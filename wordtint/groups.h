// The groups of two nouns that wordtint enters, shows and keeps in its noun file, and the
// count of them: module-level state that lives for the whole run.
#pragma once

#include <string>

namespace wordtint {

// Colour choices: 1 white, 2 green, 3 both; values from a noun file are kept as read.
// Limits are the last value of a flip's column counter (pixels, at most 320 when typed).
struct Group {
    std::string first_noun;
    std::string last_noun;
    float first_choice = 0;
    float first_limit = 0;
    float last_choice = 0;
    float last_limit = 0;
};

// Typed: 1 to 100 (fractions allowed, 2.5 means two groups); from a noun file: any number.
extern float group_count;

// The most group lines a noun file may need; more is refused as out of memory (error 7).
inline constexpr float most_group_lines = 1'000'000;

// Group `number` (from 1) for filling in; the table grows to hold it.
Group& group_to_fill(float number);

// Group `number` (from 1) as held; one never filled in has empty nouns and zero fields.
const Group& group_at(float number);

}  // namespace wordtint
