// PNG screen dumps through libpng: a palette image of the plane in the mode's colours, made in
// memory, its pixels as squares or at the monitor's 4:3, spread nearest neighbour. (The browser
// build has its own, web/web_png.cpp.)
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

#include "dump.h"
#include "monitor_shape.h"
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

// The image grows in memory; running out of it is libpng's error like any other.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    bool kept = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        kept = false;
    }
    if (!kept) {
        errno = ENOMEM;
        png_error(png, "out of memory");
    }
}

void no_flush(png_structp) {}

}  // namespace

namespace {

// The image's header and rows, once libpng's error jump is set: nothing here may own memory,
// since a jump out of it skips every destructor between.
void write_picture(png_structp png, png_infop info, const Screen& screen, int scale, PixelShape shape,
                   std::optional<PixelAspect> aspect, std::vector<std::uint8_t>& wide_row) {
    const int width = screen.pixel_width();
    const int image_width = (shape == PixelShape::monitor ? monitor_width : width) * scale;
    const int image_height = (shape == PixelShape::monitor ? monitor_height : plane_height) * scale;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image_width), static_cast<png_uint_32>(image_height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (aspect) png_set_pHYs(png, info, aspect->across, aspect->down, PNG_RESOLUTION_UNKNOWN);
    png_color colours[4];
    const auto palette = palette_for(screen.mode);
    for (int i = 0; i < 4; ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    png_set_PLTE(png, info, colours, 4);
    png_write_info(png, info);
    int spread_from = -1;  // the plane row that wide_row holds
    for (int y = 0; y < image_height; ++y) {
        const int source_row = spread_source(y, plane_height, image_height);
        if (source_row != spread_from) {
            const std::uint8_t* row = screen.row(source_row);
            for (int x = 0; x < image_width; ++x) wide_row[static_cast<std::size_t>(x)] = row[spread_source(x, width, image_width)];
            spread_from = source_row;
        }
        png_write_row(png, wide_row.data());
    }
    png_write_end(png, info);
}

}  // namespace

PixelAspect pixel_aspect_of(const Screen& screen) { return screen.pixel_width() == 320 ? PixelAspect{6, 5} : PixelAspect{12, 5}; }

std::optional<std::string> png_image(const Screen& screen, int scale, PixelShape shape, std::optional<PixelAspect> aspect) {
    if (scale < 1 || scale > 16) {
        errno = EINVAL;
        return std::nullopt;
    }
    // Made before the setjmp below, so that libpng's jump on an error skips no constructor.
    std::vector<std::uint8_t> wide_row(static_cast<std::size_t>(std::max(screen.pixel_width(), monitor_width) * scale));
    std::string image;
    volatile int cause = 0;
    errno = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<int*>(&cause), keep_png_error,
                                              ignore_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        errno = cause != 0 ? cause : ENOMEM;
        return std::nullopt;
    }
    png_set_write_fn(png, &image, append_png_bytes, no_flush);
    write_picture(png, info, screen, scale, shape, aspect, wide_row);
    png_destroy_write_struct(&png, &info);
    return image;
}

namespace {

// All of `image` to the open `file`, flushed; false with errno set when a write failed.
bool put_image(std::FILE* file, const std::string& image) {
    return std::fwrite(image.data(), 1, image.size(), file) == image.size() && std::fflush(file) == 0;
}

}  // namespace

bool write_png(const std::string& path, const Screen& screen, int scale, PixelShape shape) {
    const auto image = png_image(screen, scale, shape);
    if (!image) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = put_image(file, *image);
    const int cause = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) errno = cause;
    return written && closed;
}

bool write_png(std::FILE* file, const Screen& screen, int scale, std::optional<PixelAspect> aspect) {
    const auto image = png_image(screen, scale, PixelShape::square, aspect);
    return image && put_image(file, *image);
}

}  // namespace quillwork
