// Writing screen dumps in their two forms. The text form lists every pixel's colour number
// and every cell's character (UTF-8); the PNG (png_dump.cpp) is a palette image of the plane.
#include "dump.h"

#include <cerrno>
#include <cstring>
#include <cstdio>

#include "code_page_437.h"
#include "quillwork/shown_name.h"
#include "utf8.h"

namespace quillwork {

// Builds the whole dump in memory, so write_dump can compare the bytes written with its full size.
std::string text_dump(const Screen& screen) {
    std::string out = "mode " + std::to_string(screen.mode) + "\n";
    if (screen.mode == 0)
        out += "size " + std::to_string(screen.columns) + " 25\n";
    else
        out += "size " + std::to_string(screen.pixel_width()) + " 200\n";
    out += "cursor " + std::to_string(screen.cursor.row) + " " + std::to_string(screen.cursor.column) + "\n";
    // Mode 0 has no pixel section: its "text" line follows the cursor line directly.
    if (screen.mode != 0) {
        out += "pixels\n";
        for (int y = 0; y < plane_height; ++y) {
            const std::uint8_t* row = screen.row(y);
            // One character a pixel with nothing between them: colour 3 is written as '3'.
            for (int x = 0; x < screen.pixel_width(); ++x) out += static_cast<char>('0' + row[x]);
            out += '\n';
        }
    }
    out += "text\n";
    for (int row = 1; row <= text_rows; ++row) {
        // Rows and columns count from 1. Trailing spaces stay, so each line holds screen.columns
        // characters, though perhaps more bytes in UTF-8.
        for (int column = 1; column <= screen.columns; ++column)
            append_utf8(out, code_page_437[screen.character(row, column)]);
        out += '\n';
    }
    return out;
}

void write_dump(const std::string& path, const Screen& screen) {
    // The size test keeps the subtraction from wrapping on a path under four characters. Case
    // counts: "a.PNG" gets the text form.
    const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    bool written = false;
    if (png) {
        written = write_png(path, screen);
    } else {
        const std::string text = text_dump(screen);
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
            // fclose comes first in the condition so that the file is closed even after a short
            // write; buffered bytes may fail only here.
            written = std::fclose(out) == 0 && written;
        }
    }
    if (!written) std::fprintf(stderr, "cannot write the screen dump %s: %s\n", shown_name(path).c_str(), std::strerror(errno));
}

}  // namespace quillwork
