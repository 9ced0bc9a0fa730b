// Choosing, at each paint, between the pixels and the cells: a sixel or kitty terminal gets
// pixels while the picture fits at a whole scale (a resize may change that), cells otherwise.
// A terminal that does not say its cell size is taken to have cells of 8×16 pixels.
#include "terminal_picture.h"

#include "sixel_image.h"
#include "terminal_painter.h"

namespace quillwork {

namespace {

constexpr PixelSize assumed_cell{8, 16};
constexpr std::string_view clear_terminal = "\x1b[0m\x1b[H\x1b[2J";

}  // namespace

TerminalPicture::TerminalPicture(const TerminalAbilities& abilities, ColourDepth depth)
    : abilities_(abilities), cells_(depth) {}

std::string TerminalPicture::paint(const Screen& screen, int columns, int rows, std::string_view notice) {
    const PixelSize cell = abilities_.cell.known() ? abilities_.cell : assumed_cell;
    const bool pixels = abilities_.graphics != TerminalGraphics::cells &&
                        pixels_.lay_out(screen, cell, columns, rows, abilities_.largest_sixel);
    const TerminalGraphics way = pixels ? abilities_.graphics : TerminalGraphics::cells;
    std::string out;
    if (!known_ || way != painted_with_) {
        if (painted_with_ == TerminalGraphics::kitty || way == TerminalGraphics::kitty) out += kitty_.clear();
        out += clear_terminal;
        pixels_.forget();
        cells_.forget();
        painted_with_ = way;
        known_ = true;
    }
    if (way == TerminalGraphics::cells) return out + cells_.paint(screen, columns, rows);
    const std::vector<PixelRect> parts = pixels_.changes(screen, notice);
    if (way == TerminalGraphics::kitty) return out + kitty_.paint(pixels_.picture(), parts, cell);
    for (const PixelRect& part : parts) out += cursor_to({part.row, part.column}) + sixel_image(pixels_.picture(), part);
    return out;
}

PixelPoint text_pixel_at_cell(const Screen& screen, int column, int row) {
    const int cell_width = screen.pixel_width() / screen.columns;
    return {(column - 1) * cell_width + cell_width / 2, (row - 1) * 8 + 4};
}

PixelPoint TerminalPicture::pixel_at_cell(const Screen& screen, int column, int row) const {
    if (painted_with_ == TerminalGraphics::cells) {
        const auto [x, y] = cells_.pixel_at_cell(screen, column, row);
        return {x, y};
    }
    const auto [x, y] = pixels_.pixel_at_cell(column, row);
    return {x, y};
}

std::optional<CellPosition> TerminalPicture::cursor(const Screen& screen) const {
    if (painted_with_ != TerminalGraphics::cells || !screen.input_cursor) return std::nullopt;
    return cells_.cursor_cell(*screen.input_cursor);
}

std::string TerminalPicture::leave() {
    known_ = false;
    return painted_with_ == TerminalGraphics::kitty ? kitty_.clear() : std::string();
}

}  // namespace quillwork
