// A PNG reader by libpng's simplified interface; the pHYs chunk is read from the file's bytes
// (the simplified interface does not give it).
#include "png_file.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "program_run.h"

namespace quillwork::testing {

namespace {

// Takes the most significant byte first, as PNG stores its integers: 00 00 0B 13 gives 0x0B13,
// 2835. The cast to unsigned char keeps a byte from 0x80 up from being sign-extended over the bits
// already gathered. The caller sees to it that four bytes follow `at`.
unsigned big_endian_at(const std::string& bytes, std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

PngImage read_png_image(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error(path.string() + " is not a readable PNG: " + image.message);
    // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes a pixel
    // here, whatever the file itself stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error(path.string() + " cannot be read whole: " + image.message);
    PngImage read;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        read.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    const std::string bytes = file_bytes(path);
    // Past the four letters come two 4-byte densities and a unit byte, hence the 13; the unit is
    // not kept.
    if (const auto at = bytes.find("pHYs"); at != std::string::npos && at + 13 <= bytes.size())
        read.densities = std::pair{big_endian_at(bytes, at + 4), big_endian_at(bytes, at + 8)};
    return read;
}

bool png_written_whole(const std::filesystem::path& path) {
    // The length is given because the literal starts with zero bytes, at which a plain C string
    // would end.
    static const std::string last_chunk("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return file_bytes(path).ends_with(last_chunk);
}

}  // namespace quillwork::testing
