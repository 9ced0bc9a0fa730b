// The display: modes, text on the 8×8 grid, drawing with clipping, the tiled fill.
// Text positions are (row, column) from 1; pixel positions (x, y) from (0, 0) at the top left.
#pragma once

#include <optional>
#include <string_view>

namespace quillwork {

enum class LineEnd { no, yes };

// Mode 0 is the 80-column text screen, 1 the 320×200 four-colour screen (40 columns of text),
// 2 the 640×200 two-colour screen (80 columns). Switching clears the screen and homes the
// cursor; asking for the current mode changes nothing. The colour switch has no visible effect.
void set_screen_mode(float mode, float colour_switch = 1);

// 40 or 80 text columns. In mode 1, 80 columns switches to mode 2; in mode 2, 40 to mode 1.
void set_text_width(float columns);

// Whole screen (text and pixels) to colour 0, cursor to row 1, column 1.
void clear_screen();

// Places the text cursor: row 1..25, column 1..width.
void move_cursor(float row, float column);

// Writes code page 437 bytes from the cursor, one column per byte, wrapping at the end of a
// row and scrolling past row 25. A text that does not fit in the rest of the row starts on
// the next one. On a graphics screen each character replaces its whole 8×8 cell.
void write_text(std::string_view text, LineEnd line_end = LineEnd::yes);

// Writes the number text (" 5 "); without a line end the cursor stays behind its blank.
void write_number(float number, LineEnd line_end = LineEnd::yes);

// Writes blanks up to text column ((n - 1) mod width) + 1; a line end first if already beyond it.
void tab_to_column(float column);

// Drawing needs mode 1 or 2 (error 5 on the text screen). Everything is clipped to the screen.
// Colours: mode 1 draws 0..3 (above 3 as 3), mode 2 draws 0 black and any other white;
// an omitted colour is the foreground (3 in mode 1, white in mode 2). Negative is error 5.
void draw_line(float x1, float y1, float x2, float y2, std::optional<float> colour = std::nullopt);
void draw_box(float x1, float y1, float x2, float y2, std::optional<float> colour = std::nullopt);
void fill_box(float x1, float y1, float x2, float y2, std::optional<float> colour = std::nullopt);
void plot_point(float x, float y, std::optional<float> colour = std::nullopt);

// The colour number of a pixel (mode 2 gives 0 or 1), or -1 outside the screen.
float read_point(float x, float y);

// Fills the region reachable from (x, y) through side-adjacent pixels that are not of the
// border colour (default: the foreground), judged on the screen before the fill. Pixel row y
// takes tile byte (y mod length): in mode 1 four pixels of two bits each, leftmost in the top
// bits; in mode 2 eight pixels of one bit each, leftmost in bit 7. An empty tile is error 5.
void fill_area(float x, float y, std::string_view tile, std::optional<float> border = std::nullopt);

}  // namespace quillwork
