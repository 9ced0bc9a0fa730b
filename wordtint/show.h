// The show: each group's nouns flipped pixel by pixel into boxes while random tones sound.
#pragma once

namespace wordtint {

// Shows groups 1 to group_count on the 320×200 screen; returns after the last group, or at
// once when a flip step finds a key (the key is taken).
void run_show();

}  // namespace wordtint
