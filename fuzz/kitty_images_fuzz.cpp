// Fuzzes the kitty painter over any picture and any parts of it, painted in turns: the input
// sets the palette, the scale, the cell size and the parts (each up to 64×64 terminal pixels).
// Every image, its chunks joined, its base64 decoded and inflated again, is its part's pixels
// in their colours; and every image deleted was painted before and is deleted once.
#include <zlib.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_machine.h"
#include "terminal/kitty_images.h"

namespace {

using namespace quillwork;

std::string unbase64(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        const std::size_t value = digits.find(c);
        fuzz::require(value != std::string::npos);
        group = group << 6 | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(group >> bits & 0xFF);
        }
    }
    return out;
}

std::string inflated(const std::string& bytes, std::size_t size) {
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    fuzz::require(uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                             static_cast<uLong>(bytes.size())) == Z_OK);
    fuzz::require(length == size);
    return out;
}

// The value of `key` ("s", "v", "i", "m") in a command's control data, or -1.
long control_value(const std::string& control, const std::string& key) {
    for (std::size_t at = 0; at < control.size();) {
        const std::size_t end = std::min(control.find(',', at), control.size());
        const std::string pair = control.substr(at, end - at);
        if (pair.starts_with(key + "=")) return std::stol(pair.substr(key.size() + 1));
        at = end + 1;
    }
    return -1;
}

// Checks every command of `out` against the picture's parts, in order.
void check(const std::string& out, const ScaledPicture& picture, const std::vector<PixelRect>& parts,
           std::set<long>& alive) {
    std::size_t next_part = 0, at = 0;
    std::string data, control;
    while ((at = out.find("\x1b_G", at)) != std::string::npos) {
        const std::size_t split = out.find(';', at), end = out.find("\x1b\\", at);
        const std::size_t body_end = std::min(split, end);
        fuzz::require(end != std::string::npos);
        const std::string this_control = out.substr(at + 3, body_end - at - 3);
        at = end + 2;
        if (this_control.starts_with("a=d")) {
            if (this_control.find("d=I") == std::string::npos) continue;
            fuzz::require(alive.erase(control_value(this_control, "i")) == 1);  // painted, and deleted once
            continue;
        }
        if (this_control.starts_with("a=T")) control = this_control, data.clear();
        data += out.substr(split + 1, end - split - 1);
        if (control_value(this_control, "m") == 1) continue;
        fuzz::require(next_part < parts.size());
        const PixelRect& part = parts[next_part++];
        fuzz::require(control_value(control, "s") == part.width && control_value(control, "v") == part.height);
        fuzz::require(alive.insert(control_value(control, "i")).second);
        const std::string rgb = inflated(unbase64(data), static_cast<std::size_t>(part.width) * part.height * 3);
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) {
                const Rgb colour = picture.frame.palette[picture.colour_at(part.x + x, part.y + y) & 3];
                const std::size_t i = static_cast<std::size_t>(y * part.width + x) * 3;
                fuzz::require(static_cast<std::uint8_t>(rgb[i]) == colour.red && static_cast<std::uint8_t>(rgb[i + 1]) == colour.green &&
                              static_cast<std::uint8_t>(rgb[i + 2]) == colour.blue);
            }
    }
    fuzz::require(next_part == parts.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 20) return 0;
    static Frame frame;
    for (std::size_t i = 0; i < 4; ++i) frame.palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
    const PictureScale scale{1 + (data[12] & 3), plane_height + data[13] * 3};
    const PixelSize cell{1 + data[14] % 32, 1 + data[15] % 32};
    const ScaledPicture picture{frame, scale};
    for (std::size_t i = 0; i < 64; ++i) frame.pixels[(i * 7919) % frame.pixels.size()] = data[16 + i % 4] >> (i % 4 * 2) & 3;
    KittyImages kitty;
    std::set<long> alive;
    // Parts of 6 bytes each: a turn mark, the cell of the part's top left, its size.
    std::vector<PixelRect> parts;
    for (std::size_t at = 20; at + 6 <= size && at < 20 + 6 * 4; at += 6) {  // four parts at most: each is deflated
        const int column = data[at + 1] % 40, row = data[at + 2] % 20;
        const int x = column * cell.width, y = row * cell.height;
        const int width = 1 + data[at + 3] % 64, height = 1 + data[at + 4] % 64;
        if (x + width <= picture.scaled_width() && y + height <= picture.scaled_height())
            parts.push_back({x, y, width, height, row + 1, column + 1});
        if (data[at] & 1 || at + 12 > size || at + 6 >= 20 + 6 * 4) {  // a paint of the parts so far
            check(kitty.paint(picture, parts, cell), picture, parts, alive);
            parts.clear();
        }
        frame.pixels[(static_cast<std::size_t>(data[at + 5]) * 613) % frame.pixels.size()] ^= 1;
    }
    return 0;
}
