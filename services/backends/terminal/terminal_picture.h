// The graphics screens on the terminal, the way the terminal allows: the exact picture in
// sixel or kitty graphics where it fits the terminal's pixels, else character cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cell_picture.h"
#include "kitty_images.h"
#include "pixel_picture.h"
#include "terminal_probe.h"

namespace quillwork {

class TerminalPicture {
public:
    TerminalPicture(const TerminalAbilities& abilities, ColourDepth depth);

    // The bytes that bring a `columns`×`rows` terminal showing the last paint up to `screen`
    // (a graphics mode): only the parts that changed.
    // A notice (empty: none) is drawn into the pixel ways' picture; in cells the caller shows it
    // as text (notice_over_row) and calls forget_bottom_row() once it is gone.
    std::string paint(const Screen& screen, int columns, int rows, std::string_view notice = {});
    // Whether the last paint drew the notice into the picture.
    bool shows_notice() const { return painted_with_ != TerminalGraphics::cells; }
    // The bottom row of the last paint was written over: the next paint rewrites it.
    void forget_bottom_row() {
        if (painted_with_ == TerminalGraphics::cells) cells_.forget_row(cells_.rows_covered());
    }
    // Where the terminal's own cursor is to show line input, if the way painted shows it so
    // (character cells; the pixel ways draw the PC's cursor into the picture).
    std::optional<CellPosition> cursor(const Screen& screen) const;
    // The terminal's contents are unknown: the next paint clears it and paints everything.
    void forget() { known_ = false; }
    // The terminal's cell in pixels, as it said it at start or since (unknown: not said).
    PixelSize cell() const { return abilities_.cell; }
    void set_cell(PixelSize cell) { abilities_.cell = cell; }
    // The bytes that take the picture away before the text screen comes back.
    std::string leave();
    // The bytes that would take the painted picture off the terminal at any moment, empty where
    // it is part of the text (sixel, cells) and goes as the text does.
    std::string_view removal() const { return painted_with_ == TerminalGraphics::kitty ? KittyImages::delete_all : ""; }
    // The last terminal row (from 1) the last paint covers.
    int bottom_row() const {
        return painted_with_ == TerminalGraphics::cells ? cells_.rows_covered() : pixels_.rows_covered();
    }
    // The way the last paint used: "sixel", "kitty" or "cells".
    std::string_view way() const { return graphics_name(painted_with_); }

private:
    TerminalAbilities abilities_;
    PixelPicture pixels_;
    KittyImages kitty_;
    CellPicture cells_;
    TerminalGraphics painted_with_ = TerminalGraphics::cells;
    bool known_ = false;
};

}  // namespace quillwork
