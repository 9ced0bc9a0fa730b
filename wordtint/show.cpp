// The show on the 320×200 four-colour screen: each group's two nouns written as text, then
// flipped pixel row by pixel row into colour-3 boxes with letters in their chosen ink, random
// tones pacing the flips, and a tiled backdrop around the boxes. Every flip step polls the
// keyboard, so a key ends the show within one pixel, and so does every tone.
#include "show.h"

#include <string>
#include <string_view>

#include "groups.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/screen.h"
#include "quillwork/sound.h"

namespace wordtint {

namespace {

namespace qw = quillwork;

// Four pattern rows of four pixels each: 3 0 0 3 / 0 3 3 0 / 3 3 3 3 / 0 3 3 0.
constexpr std::string_view backdrop_tile = "\xC3\x3C\xFF\x3C";

// Where the nouns stand and where their flips start (text cells from 1, pixels from 0): the
// flip area reaches one pixel column left of the noun, one row above and two rows below.
constexpr float first_noun_row = 10, first_noun_column = 10;
constexpr float last_noun_row = 13, last_noun_column = 15;
constexpr float first_flip_start = 70, first_flip_top = 71, first_flip_bottom = 81;
constexpr float last_flip_start = 110, last_flip_top = 95, last_flip_bottom = 105;

constexpr float letter_colour = 3;

// The inks survive from flip to flip for the whole run, one for each noun position.
float first_ink = 0;
float last_ink = 0;

void sound_random_tone() {
    const float frequency = qw::floor(1000 * qw::random_number()) + 37;
    qw::play_tone(frequency, 2);
}

// Choice 1 gives ink 0, choice 2 ink 1, choice 3 alternates; any other choice keeps the ink.
void take_ink_step(float choice, float& ink) {
    if (choice == 2) ink = 1;
    if (choice == 1) ink = 0;
    if (choice == 3) ink = ink + 1;
    if (ink == 2) ink = 0;
}

// Letter pixels take the ink; every other pixel of the flip area becomes the letter colour.
void flip_pixel(float x, float y, float ink) {
    if (qw::read_point(x, y) == letter_colour)
        qw::plot_point(x, y, ink);
    else
        qw::plot_point(x, y, letter_colour);
}

// One tone a pixel row. False when a key ended the flip.
bool flip_first_noun(const Group& shown) {
    for (float y = first_flip_top; y <= first_flip_bottom; ++y) {
        sound_random_tone();
        const float limit = shown.first_limit;
        // A row without a step still looks at the keyboard once, so that a key ends the show
        // even when no group has a step (a noun file's count with no group lines behind it).
        if (limit < first_flip_start && !qw::read_key().empty()) return false;
        for (float x = first_flip_start; x <= limit; ++x) {
            const std::string key = qw::read_key();
            take_ink_step(shown.first_choice, first_ink);
            flip_pixel(x + 1, y, first_ink);
            if (!key.empty()) return false;
        }
    }
    return true;
}

// A tone at the row's first step, at half the limit and at the limit (one at most a step).
bool flip_last_noun(const Group& shown) {
    for (float y = last_flip_top; y <= last_flip_bottom; ++y) {
        const float limit = shown.last_limit;
        for (float x = last_flip_start; x <= limit; ++x) {
            const std::string key = qw::read_key();
            if (x == last_flip_start || x == limit / 2 || x == limit) sound_random_tone();
            take_ink_step(shown.last_choice, last_ink);
            flip_pixel(x + 1, y, last_ink);
            if (!key.empty()) return false;
        }
    }
    return true;
}

}  // namespace

void run_show() {
    for (float g = 1; g <= group_count; ++g) {
        const Group& shown = group_at(g);
        qw::set_screen_mode(1);
        qw::clear_screen();
        qw::move_cursor(first_noun_row, first_noun_column);
        qw::write_text(shown.first_noun);
        qw::move_cursor(last_noun_row, last_noun_column);
        qw::write_text(shown.last_noun);
        qw::pause(750);
        if (!flip_first_noun(shown) || !flip_last_noun(shown)) return;
        qw::fill_area(0, 0, backdrop_tile);  // the boxes' colour-3 margins keep the backdrop out
        qw::pause(800);
    }
}

}  // namespace wordtint
