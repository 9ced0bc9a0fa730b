// The tile patterns: each tool is one or two calls of the drawing services inside the tile's
// 3×3 interior (offsets 1 to 3 from the tile position). Tool 19 is the vertical middle line and
// tool 20 the horizontal one, as the picture files already saved hold them; only the whole tool
// numbers 1 to 21 draw anything.
#include "tilepad/tile_patterns.h"

#include "quillwork/numbers.h"
#include "quillwork/screen.h"

namespace tilepad {

namespace {

// The pattern's pieces, at offsets from the tile position.
struct Tile {
    float x, y, colour;
    void box(float dx1, float dy1, float dx2, float dy2) const {
        quillwork::draw_box(x + dx1, y + dy1, x + dx2, y + dy2, colour);
    }
    void full_box(float dx1, float dy1, float dx2, float dy2) const {
        quillwork::fill_box(x + dx1, y + dy1, x + dx2, y + dy2, colour);
    }
    void line(float dx1, float dy1, float dx2, float dy2) const {
        quillwork::draw_line(x + dx1, y + dy1, x + dx2, y + dy2, colour);
    }
    void dot(float dx, float dy) const { quillwork::plot_point(x + dx, y + dy, colour); }
};

}  // namespace

void draw_tool_pattern(float tool, float x, float y, float colour) {
    if (tool != quillwork::floor(tool) || tool < 1 || tool > tool_count) return;
    const Tile tile{x, y, colour};
    switch (static_cast<int>(tool)) {
        case 1: tile.box(1, 1, 3, 3); break;                          // empty box
        case 2: tile.full_box(1, 1, 3, 3); break;                     // full box
        case 3: tile.line(1, 1, 3, 3); tile.line(1, 3, 3, 1); break;  // X lines
        case 4: tile.dot(1, 1); break;                                // left-top dot
        case 5: tile.dot(1, 2); break;                                // left-middle dot
        case 6: tile.dot(1, 3); break;                                // left-bottom dot
        case 7: tile.dot(2, 1); break;                                // middle-top dot
        case 8: tile.dot(2, 2); break;                                // centre dot
        case 9: tile.dot(2, 3); break;                                // middle-bottom dot
        case 10: tile.dot(3, 1); break;                               // right-top dot
        case 11: tile.dot(3, 2); break;                               // right-middle dot
        case 12: tile.dot(3, 3); break;                               // right-bottom dot
        case 13: tile.line(1, 1, 3, 3); break;                        // \ line
        case 14: tile.line(1, 3, 3, 1); break;                        // / line
        case 15: tile.line(1, 1, 3, 1); break;                        // top line
        case 16: tile.line(1, 3, 3, 3); break;                        // bottom line
        case 17: tile.line(1, 1, 1, 3); break;                        // left line
        case 18: tile.line(3, 1, 3, 3); break;                        // right line
        case 19: tile.line(2, 1, 2, 3); break;                        // vertical middle line
        case 20: tile.line(1, 2, 3, 2); break;                        // horizontal middle line
        case 21: tile.line(2, 1, 2, 3); tile.line(1, 2, 3, 2); break; // + lines
    }
}

}  // namespace tilepad
