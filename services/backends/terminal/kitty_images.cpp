// Kitty graphics: 24-bit RGB pixels, deflated (o=z) and base64'd in chunks of 4096 characters,
// as the protocol asks of a client that cannot share files with the terminal (over SSH, say).
#include "kitty_images.h"

#include <zlib.h>

#include "terminal_painter.h"

namespace quillwork {

namespace {

// A multiple of 4, so each chunk before the last holds whole base64 groups, as the protocol
// requires.
constexpr std::size_t chunk_size = 4096;

std::string deflated(const std::string& bytes) {
    // Room for the worst case. compress2 replaces `size` with the length it really wrote, which
    // the resize below then cuts to; on failure the result is empty.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

}  // namespace

std::string base64(const std::string& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact length, as each group begun takes four characters: 4 bytes give 6 / 3 × 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        // Three bytes make 24 bits, read as four digits of 6; missing bytes count as zeros and
        // their digits become '='. "Ma" gives "TWE=". The casts to unsigned keep a negative char
        // from setting the bits above its own.
        std::uint32_t group = static_cast<std::uint8_t>(bytes[at]) << 16;
        if (left > 1) group |= static_cast<std::uint8_t>(bytes[at + 1]) << 8;
        if (left > 2) group |= static_cast<std::uint8_t>(bytes[at + 2]);
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += left > 1 ? digits[(group >> 6) & 63] : '=';
        out += left > 2 ? digits[group & 63] : '=';
    }
    return out;
}

// Sends each part as a new image, then books which image each cell shows, so that an image covered
// everywhere can be deleted.
std::string KittyImages::paint(const ScaledPicture& picture, const std::vector<PixelRect>& parts, PixelSize cell) {
    std::string out;
    std::vector<std::uint32_t> unseen;
    for (const PixelRect& part : parts) {
        std::string rgb;
        rgb.reserve(static_cast<std::size_t>(part.width) * part.height * 3);
        for (int y = part.y; y < part.y + part.height; ++y)
            for (int x = part.x; x < part.x + part.width; ++x) {
                const Rgb colour = picture.frame.palette[picture.colour_at(x, y) % frame_colours];
                rgb += static_cast<char>(colour.red);
                rgb += static_cast<char>(colour.green);
                rgb += static_cast<char>(colour.blue);
            }
        const std::string data = base64(deflated(rgb));
        const std::uint32_t id = next_id_++;
        out += cursor_to({part.row, part.column});
        // Only the first chunk carries the image's keys; m=1 says that more follow. 10000
        // characters go as 4096, 4096 and 1808, with m 1, 1 and 0. The test for 0 sends one chunk
        // even when there is no data.
        for (std::size_t at = 0; at < data.size() || at == 0; at += chunk_size) {
            const bool more = at + chunk_size < data.size();
            out += at == 0 ? "\x1b_Ga=T,f=24,o=z,q=2,C=1,s=" + std::to_string(part.width) + ",v=" +
                                 std::to_string(part.height) + ",i=" + std::to_string(id) + ",m=" + (more ? "1" : "0")
                           : std::string("\x1b_Gm=") + (more ? "1" : "0");
            out += ';';
            out.append(data, at, chunk_size);
            out += "\x1b\\";
        }
        // Rounded up, as a part at the picture's edge may end inside a cell: 25 pixels over cells
        // of 10 take 3.
        const int columns = (part.width + cell.width - 1) / cell.width, rows = (part.height + cell.height - 1) / cell.height;
        for (int row = part.row; row < part.row + rows; ++row)
            for (int column = part.column; column < part.column + columns; ++column) {
                // A cell not yet seen is created with 0, which is free to mean no image because
                // the ids start at 1.
                std::uint32_t& shown = top_[static_cast<long>(row) * 65536 + column];
                // The old image loses this cell; at zero no cell shows it and it is deleted below.
                if (shown != 0 && --cells_shown_[shown] == 0) unseen.push_back(shown);
                shown = id;
                ++cells_shown_[id];
            }
    }
    for (const std::uint32_t id : unseen) {  // after the new images are up, so nothing flickers
        cells_shown_.erase(id);
        out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\";
    }
    return out;
}

// `next_id_` runs on, so images sent after a clear do not take the ids of deleted ones.
std::string KittyImages::clear() {
    top_.clear();
    cells_shown_.clear();
    return std::string(delete_all);
}

}  // namespace quillwork
