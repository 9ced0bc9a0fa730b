// Sixel encoding: six pixel rows a band, one pass over a band per colour it holds, each pass a
// run of characters 63 + (the six rows' bits), repeated characters as !count. Pixels a pass
// leaves out stay as they were (the second parameter 1), and since every pixel belongs to one
// pass, the whole part is painted.
#include "sixel_image.h"

#include <array>
#include <cmath>

namespace quillwork {

namespace {

constexpr int band_height = 6;
constexpr int shortest_repeat = 4;  // "!4x" is no longer than "xxxx"

int percent(std::uint8_t level) { return static_cast<int>(std::lround(level * 100.0 / 255.0)); }

void append_run(std::string& out, char sixel, int count) {
    if (count >= shortest_repeat) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::string sixel_image(const ScaledPicture& picture, const PixelRect& part) {
    std::string out = "\x1bP9;1;0q\"1;1;" + std::to_string(part.width) + ";" + std::to_string(part.height);
    std::array<bool, frame_colours> used{};
    // Every screen column the part covers, its last too: a part need not start or end on a
    // whole screen pixel (cells and scale do not divide evenly).
    const int sx = picture.scale.x;
    for (int y = part.y; y < part.y + part.height; ++y)
        for (int x = part.x / sx; x <= (part.x + part.width - 1) / sx; ++x) used[picture.colour_at(x * sx, y) % frame_colours] = true;
    for (int colour = 0; colour < frame_colours; ++colour) {
        if (!used[colour]) continue;
        const Rgb rgb = picture.frame.palette[colour];
        out += "#" + std::to_string(colour) + ";2;" + std::to_string(percent(rgb.red)) + ";" +
               std::to_string(percent(rgb.green)) + ";" + std::to_string(percent(rgb.blue));
    }
    std::array<std::string, frame_colours> bits;
    for (int top = part.y; top < part.y + part.height; top += band_height) {
        for (std::string& pass : bits) pass.assign(static_cast<std::size_t>(part.width), '\0');
        std::array<bool, frame_colours> present{};
        const int rows = std::min(band_height, part.y + part.height - top);
        for (int line = 0; line < rows; ++line)
            for (int x = 0; x < part.width; ++x) {
                const int colour = picture.colour_at(part.x + x, top + line) % frame_colours;
                bits[colour][static_cast<std::size_t>(x)] |= static_cast<char>(1 << line);
                present[colour] = true;
            }
        bool first_pass = true;
        for (int colour = 0; colour < frame_colours; ++colour) {
            if (!present[colour]) continue;
            out += first_pass ? "#" : "$#";
            out += std::to_string(colour);
            first_pass = false;
            const std::string& pass = bits[colour];
            std::size_t end = pass.size();
            while (end > 0 && pass[end - 1] == 0) --end;  // an empty tail paints nothing
            for (std::size_t x = 0; x < end;) {
                std::size_t next = x + 1;
                while (next < end && pass[next] == pass[x]) ++next;
                append_run(out, static_cast<char>(63 + pass[x]), static_cast<int>(next - x));
                x = next;
            }
        }
        if (top + band_height < part.y + part.height) out += '-';
    }
    out += "\x1b\\";
    return out;
}

}  // namespace quillwork
