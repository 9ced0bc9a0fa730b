// PNG screen dumps through libpng: a palette image of the plane in the mode's colours, each
// screen pixel a square of image pixels. (The browser build has its own, web/web_png.cpp.)
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "dump.h"
#include "palette.h"

namespace quillwork {

namespace {

// libpng's errors end here instead of on standard error: the cause that a failed write left in
// errno is kept for the caller, whose one line then names it (a full disk, not "Write Error").
[[noreturn]] void keep_png_error(png_structp png, png_const_charp) {
    auto* cause = static_cast<volatile int*>(png_get_error_ptr(png));
    if (*cause == 0) *cause = errno != 0 ? errno : EIO;
    png_longjmp(png, 1);
}

void ignore_png_warning(png_structp, png_const_charp) {}

}  // namespace

bool write_png(const std::string& path, const Screen& screen, int scale) {
    if (scale < 1 || scale > 16) {
        errno = EINVAL;
        return false;
    }
    const int width = screen.pixel_width();
    // Made before the setjmp below, so that libpng's jump on an error skips no constructor.
    std::vector<std::uint8_t> wide_row(static_cast<std::size_t>(width * scale));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    volatile int cause = 0;
    errno = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<int*>(&cause), keep_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        errno = cause != 0 ? cause : EIO;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale), static_cast<png_uint_32>(plane_height * scale), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[4];
    const auto palette = palette_for(screen.mode);
    for (int i = 0; i < 4; ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, info, colours, 4);
    png_write_info(png, info);
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* row = screen.row(y);
        for (int x = 0; x < width; ++x)
            std::fill_n(wide_row.begin() + x * scale, scale, row[x]);  // nearest neighbour
        for (int copy = 0; copy < scale; ++copy) png_write_row(png, wide_row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace quillwork
