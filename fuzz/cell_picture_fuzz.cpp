// Fuzzes the character-cell painter over any screen and terminal size: the input sets the mode,
// the terminal's columns and rows, the pixels of a stretch of the plane and the characters of a
// row, each input changing the screen the last one left. A paint is UTF-8 with escape sequences, whatever changed since the last, and a paint of
// the screen as it was painted last sends nothing.
#include <cstdint>
#include <string>

#include "fuzz_machine.h"
#include "terminal/cell_picture.h"
#include "utf8.h"

namespace {

using namespace quillwork;

// `bytes` holds well-formed UTF-8 characters only, and every ESC begins a CSI sequence that ends.
bool well_formed(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == 0x1b) {
            if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return false;
            at += 2;
            while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x20 && static_cast<unsigned char>(bytes[at]) <= 0x3F) ++at;
            if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) < 0x40 || static_cast<unsigned char>(bytes[at]) > 0x7E) return false;
            ++at;
            continue;
        }
        const Utf8Unit unit = first_utf8_unit(std::string_view(bytes).substr(at));
        if (!unit.character) return false;
        at += unit.length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    static Screen screen;
    screen.mode = data[0] & 1 ? 1 : 2;
    screen.columns = screen.mode == 1 ? 40 : 80;
    const int columns = max_columns + data[1] % 100, rows = text_rows + data[2] % 40;
    const int y0 = data[3] % plane_height;
    const std::size_t start = static_cast<std::size_t>(y0) * plane_width;
    for (std::size_t i = 8; i < size && start + (i - 8) < screen.pixels.size(); ++i)
        screen.pixels[start + (i - 8)] = data[i] & (screen.mode == 1 ? 3 : 1);
    const int text_row = data[4] % text_rows;
    for (int column = 0; column < 8; ++column)
        screen.characters[static_cast<std::size_t>(text_row * max_columns + column)] = data[5 + column % 3];
    // One painter for each colour depth serves every input, so most paints send only the
    // changes from the last input's screen (a new mode or size paints everything).
    static CellPicture painters[] = {CellPicture(ColourDepth::sixteen), CellPicture(ColourDepth::indexed_256),
                                     CellPicture(ColourDepth::true_colour)};
    CellPicture& cells = painters[data[6] % 3];
    if (data[6] & 0x80) cells.forget();
    fuzz::require(well_formed(cells.paint(screen, columns, rows)));
    fuzz::require(cells.paint(screen, columns, rows).empty());
    const std::size_t changed = start + data[7] % plane_width;
    screen.pixels[changed] ^= 1;
    fuzz::require(well_formed(cells.paint(screen, columns, rows)));
    screen.pixels[changed] ^= 1;  // the screen as it was
    fuzz::require(well_formed(cells.paint(screen, columns, rows)));
    fuzz::require(cells.paint(screen, columns, rows).empty());
    return 0;
}
