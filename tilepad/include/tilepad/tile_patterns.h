// The 21 tile patterns that the editor stamps and the viewer shows: one 3×3 pattern per tool,
// drawn into the interior of a 4×4 tile.
#pragma once

namespace tilepad {

inline constexpr int tool_count = 21;

// Draws the pattern of `tool` (1 to 21; any other number draws nothing) into the 3×3 interior
// x+1..x+3, y+1..y+3 of the tile whose top-left pixel is (x, y), in `colour` (0 black, any other
// white). Pixels of the interior outside the pattern keep their colour; the outline is untouched.
void draw_tool_pattern(float tool, float x, float y, float colour);

}  // namespace tilepad
