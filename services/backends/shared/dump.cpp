// Writing screen dumps in their two forms. The text form lists every pixel's colour number
// and every cell's character (UTF-8); the PNG is a palette image of the plane.
#include "dump.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "code_page_437.h"
#include "palette.h"

namespace quillwork {

namespace {

// libpng's errors end here instead of on standard error: the cause that a failed write left in
// errno is kept for the caller, whose one line then names it (a full disk, not "Write Error").
[[noreturn]] void keep_png_error(png_structp png, png_const_charp) {
    // The pointer is the address of write_png's `cause`, given to png_create_write_struct. A cause
    // already stored there is kept, and EIO stands in when errno holds none.
    auto* cause = static_cast<volatile int*>(png_get_error_ptr(png));
    if (*cause == 0) *cause = errno != 0 ? errno : EIO;
    // libpng requires that an error handler does not return; the jump lands in write_png's setjmp
    // branch, which frees the structs and fails.
    png_longjmp(png, 1);
}

void ignore_png_warning(png_structp, png_const_charp) {}

}  // namespace

std::string text_dump(const Screen& screen) {
    std::string out = "mode " + std::to_string(screen.mode) + "\n";
    // Mode 0 gives its size in character cells and gets no pixels section below; the other modes
    // give pixels.
    if (screen.mode == 0)
        out += "size " + std::to_string(screen.columns) + " 25\n";
    else
        out += "size " + std::to_string(screen.pixel_width()) + " 200\n";
    out += "cursor " + std::to_string(screen.cursor.row) + " " + std::to_string(screen.cursor.column) + "\n";
    if (screen.mode != 0) {
        out += "pixels\n";
        for (int y = 0; y < plane_height; ++y) {
            const std::uint8_t* row = screen.row(y);
            // One character per pixel without separators: colour number 3 becomes '3', so a line
            // has pixel_width() characters.
            for (int x = 0; x < screen.pixel_width(); ++x) out += static_cast<char>('0' + row[x]);
            out += '\n';
        }
    }
    out += "text\n";
    // Text rows and columns count from 1, unlike the pixel rows above, which count from 0.
    for (int row = 1; row <= text_rows; ++row) {
        for (int column = 1; column <= screen.columns; ++column)
            append_utf8(out, code_page_437[screen.character(row, column)]);
        out += '\n';
    }
    return out;
}

// The numbers are pixel densities, across and down, that make either width a 4:3 picture: 320/6 to
// 200/5 is 53.3 to 40, and so is 640/12 to 200/5.
PixelAspect pixel_aspect_of(const Screen& screen) { return screen.pixel_width() == 320 ? PixelAspect{6, 5} : PixelAspect{12, 5}; }

bool write_png(const std::string& path, const Screen& screen, int scale) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    if (!write_png(file, screen, scale)) {
        // fclose may overwrite errno, so the cause of the failed write is put back after it.
        const int cause = errno;
        std::fclose(file);
        errno = cause;
        return false;
    }
    // Closing can still fail, so its result decides whether the file counts as written.
    return std::fclose(file) == 0;
}

bool write_png(std::FILE* file, const Screen& screen, int scale, std::optional<PixelAspect> aspect) {
    // Refused before libpng is involved; at 16 a row of 640 pixels becomes 10240 bytes.
    if (scale < 1 || scale > 16) {
        errno = EINVAL;
        return false;
    }
    const int width = screen.pixel_width();
    // Made before the setjmp below, so that libpng's jump on an error skips no constructor.
    std::vector<std::uint8_t> wide_row(static_cast<std::size_t>(width * scale));
    // Volatile because keep_png_error changes it after setjmp and it is read after the jump; an
    // ordinary local would then have no certain value. Clearing errno keeps an older failure from
    // being named as this one's cause.
    volatile int cause = 0;
    errno = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<int*>(&cause), keep_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Reached when either struct could not be made, or a second time when a later libpng call
    // jumps back. `png` and `info` are not changed between setjmp and the jump, so they are still
    // valid to destroy here. errno is set after the freeing, which might alter it.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        errno = cause != 0 ? cause : EIO;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale), static_cast<png_uint_32>(plane_height * scale), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The unit is unknown, so the two values state only a ratio. The chunk has to be set before
    // png_write_info writes the header chunks.
    if (aspect) png_set_pHYs(png, info, aspect->across, aspect->down, PNG_RESOLUTION_UNKNOWN);
    png_color colours[4];
    const auto palette = palette_for(screen.mode);
    for (int i = 0; i < 4; ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, info, colours, 4);
    png_write_info(png, info);
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* row = screen.row(y);
        // The row is widened once and written `scale` times: at scale 3, pixel 2 fills bytes 6 to
        // 8, and three equal rows follow.
        for (int x = 0; x < width; ++x)
            std::fill_n(wide_row.begin() + x * scale, scale, row[x]);  // nearest neighbour
        for (int copy = 0; copy < scale; ++copy) png_write_row(png, wide_row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Flushing brings out a write error while errno can still name it; the file stays open, for
    // the caller to close.
    return std::fflush(file) == 0;
}

void write_dump(const std::string& path, const Screen& screen) {
    // The length test keeps the subtraction from wrapping on a short path. The match is
    // case-sensitive, so "a.PNG" gets the text form.
    const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    bool written = false;
    if (png) {
        written = write_png(path, screen);
    } else {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text_dump(screen);
        // Closed before the stream is tested, so that a failure to flush the last bytes counts
        // too.
        out.close();
        written = static_cast<bool>(out);
    }
    if (!written) std::cerr << "cannot write the screen dump " << path << ": " << std::strerror(errno) << '\n';
}

}  // namespace quillwork
