// The emulated cost of each service call: the one table that sets how fast the programs run
// on a real screen. Interactive back-ends sleep whenever the emulated clock runs ahead of the
// real one (scaled by QUILLWORK_SPEED); the scripted machine keeps the clock virtual.
// At these costs a pass of the bouncing line (a poll and a line of about 200 pixels) takes
// about 1.9 ms, some 500 to 600 lines a second; a step of the editor's continuous run (a poll,
// two boxes, a filled box, a pattern and the model's point) about 25 ms, 40 tiles a second.
#pragma once

#include <chrono>

namespace quillwork::cost {

using namespace std::chrono_literals;
using Duration = std::chrono::nanoseconds;

inline constexpr Duration key_poll = 200us;
inline constexpr Duration character = 300us;  // one character written or echoed
inline constexpr Duration cursor_move = 100us;
inline constexpr Duration clear = 5ms;
inline constexpr Duration mode_switch = 20ms;
inline constexpr Duration line = 1500us;       // a draw_line call, plus a cost per pixel
inline constexpr Duration box = 4 * line;      // an outline is four lines
inline constexpr Duration filled_box = 4 * line;
inline constexpr Duration point = 1ms;          // plot_point or read_point
inline constexpr Duration fill_area = 10ms;
inline constexpr Duration pixel = 1us;          // each pixel a line, box or fill sets
inline constexpr Duration pause_count = 1ms;    // one step of a pause's empty count
// One item read from or written to a file. While a file is read, its items alone move the
// clock (machine.h), so a full picture of 12 387 items fills the screen in half a second.
inline constexpr Duration file_item = 40us;
inline constexpr Duration file_open = 5ms;
inline constexpr Duration arithmetic = 20us;    // random_number and the like

}  // namespace quillwork::cost
