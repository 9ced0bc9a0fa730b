// Build step: turns the system's 8×8 console fonts into the glyph table of code page 437.
// cp865-8x8 holds code page 437 but for codes 155, 157 and 175, whose glyphs (¢, ¥, »)
// cp850-8x8 holds at 0xBD, 0xBE and 0xAF.
//   make_glyph_table CP865.psf.gz CP850.psf.gz OUTPUT.cpp
#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Glyphs = std::vector<std::array<unsigned char, 8>>;

// A PSF1 font of 8-pixel-high glyphs, gzip-compressed.
bool read_font(const char* path, Glyphs& glyphs) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    // gzread gives 0 at the end of the data and a negative number on an error; both end the loop,
    // and the size checks below then judge what was read.
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    gzclose(file);
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 8) return false;
    // Bit 0 of the mode byte selects 512 glyphs, so a file needs at least 4 + 256 * 8 = 2052
    // bytes, or 4100 with the bit set. Bytes after the glyphs are ignored.
    const std::size_t count = (bytes[2] & 1) ? 512 : 256;
    if (bytes.size() < 4 + count * 8) return false;
    glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g)
        for (std::size_t row = 0; row < 8; ++row) glyphs[g][row] = bytes[4 + g * 8 + row];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CP865-8x8.psf.gz CP850-8x8.psf.gz OUTPUT.cpp\n", argv[0]);
        return 1;
    }
    Glyphs main_font, second_font;
    // The pairs hold pointers, so read_font fills main_font and second_font themselves rather than
    // copies.
    for (auto [path, font] : {std::pair{argv[1], &main_font}, std::pair{argv[2], &second_font}}) {
        if (!read_font(path, *font)) {
            std::fprintf(stderr, "%s: cannot read the 8x8 PSF font %s (Debian package console-data)\n", argv[0], path);
            return 1;
        }
    }
    // read_font leaves at least 256 glyphs on success, which keeps this range and the indexes
    // below in bounds; the upper half of a 512-glyph font is dropped.
    Glyphs table(main_font.begin(), main_font.begin() + 256);
    table[155] = second_font[0xBD];
    table[157] = second_font[0xBE];
    table[175] = second_font[0xAF];

    std::ofstream out(argv[3]);
    out << "// Made by make_glyph_table from the system's console fonts; not edited by hand.\n"
           "#include \"glyphs.h\"\n\nnamespace quillwork {\n\n"
           "const std::array<std::array<std::uint8_t, 8>, 256> glyphs = {{\n";
    for (std::size_t code = 0; code < 256; ++code) {
        out << "    {{";
        for (std::size_t row = 0; row < 8; ++row) {
            // "0xFF" and its closing NUL take five of the eight bytes.
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", table[code][row]);
            out << hex << (row < 7 ? ", " : "");
        }
        out << "}},  // " << code << '\n';
    }
    out << "}};\n\n}  // namespace quillwork\n";
    // A failed open also leaves the stream in a failed state, so it ends here with status 1.
    return out ? 0 : 1;
}
