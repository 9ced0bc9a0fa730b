// Test support: running the Pillow decoder and reading its frames back.
#include "decoded_images.h"

#include <sstream>
#include <stdexcept>

#include "child_process.h"
#include "program_run.h"

namespace quillwork::testing {

// The decoder's output is a run of frames, each a text line "width height duration" followed
// directly by three bytes a pixel. A 2 by 1 frame shown for 100 ms is "2 1 100", a newline and 6
// bytes.
std::vector<DecodedFrame> decode_image(const std::filesystem::path& path) {
    int status = 0;
    const std::string out = command_output("/usr/bin/python3 " + shell_quoted(QUILLWORK_IMAGE_DECODER) + " " +
                                               shell_quoted(path.string()) + " 2>/dev/null",
                                           &status);
    if (status != 0) throw std::runtime_error("Pillow cannot read " + path.string());
    std::vector<DecodedFrame> frames;
    std::size_t at = 0;
    while (at < out.size()) {
        // Only the header is searched for a newline; pixel bytes may hold the same value, so they
        // are stepped over by count.
        const std::size_t line_end = out.find('\n', at);
        if (line_end == std::string::npos) throw std::runtime_error("a frame header is cut short");
        DecodedFrame frame;
        std::istringstream header(out.substr(at, line_end - at));
        header >> frame.width >> frame.height >> frame.duration_ms;
        at = line_end + 1;
        const std::size_t count = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
        // The subtraction cannot wrap, since at is one past a newline found inside out.
        if (!header || out.size() - at < 3 * count) throw std::runtime_error("a frame is cut short");
        frame.pixels.resize(count);
        // The bytes are packed as 0xRRGGBB, so FF 80 00 becomes 0xFF8000. The casts to unsigned
        // char keep bytes from 0x80 up from being sign-extended into the other channels.
        for (std::size_t i = 0; i < count; ++i, at += 3)
            frame.pixels[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(out[at])) << 16 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(out[at + 1])) << 8 |
                              static_cast<unsigned char>(out[at + 2]);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Walks the blocks of the file itself without decompressing any pixels, so it shows how each frame
// is stored, where decode_image shows how it looks.
StoredGif read_gif_blocks(const std::filesystem::path& path) {
    const std::string bytes = file_bytes(path);
    std::size_t at = 0;
    const auto byte = [&]() -> int {
        if (at >= bytes.size()) throw std::runtime_error(path.string() + " ends inside a block");
        return static_cast<unsigned char>(bytes[at++]);
    };
    // Words are stored low byte first: 40 01 is 0x0140, or 320. The low byte is read in a
    // statement of its own because the operands of | have no fixed order of evaluation.
    const auto word = [&] { const int low = byte(); return low | byte() << 8; };
    const auto skip_sub_blocks = [&] {
        // Each sub-block is a length byte and that many bytes, and a length of 0 ends the chain. A
        // jump past the end of the file is caught when byte() reads the next length.
        for (int length = byte(); length != 0; length = byte()) at += static_cast<std::size_t>(length);
    };
    if (bytes.compare(0, 6, "GIF89a") != 0 && bytes.compare(0, 6, "GIF87a") != 0)
        throw std::runtime_error(path.string() + " is not a GIF");
    at = 6;
    StoredGif gif;
    gif.width = word();
    gif.height = word();
    const int packed = byte();
    at += 2;  // background, aspect
    if (packed & 0x80) {
        // The low three bits hold n for a table of 2 to the power n + 1 colours: 1 gives 4, 7
        // gives 256.
        gif.colours = 1 << ((packed & 7) + 1);
        at += 3 * static_cast<std::size_t>(gif.colours);
    }
    // A graphic control block comes before the image it applies to, so its delay and transparency
    // are kept here until that image is read.
    StoredFrame next;
    while (at < bytes.size()) {
        const int introducer = byte();
        if (introducer == 0x3B) {
            gif.ends_with_trailer = true;
            break;
        }
        if (introducer == 0x21) {
            // Other extensions are stepped over whole. After a control block's four data bytes
            // only the closing zero length is left, which skip_sub_blocks reads.
            if (byte() == 0xF9) {
                byte();  // its length, 4
                next.transparent = (byte() & 1) != 0;
                // Kept as stored, in hundredths of a second, unlike the duration_ms of a decoded
                // frame.
                next.delay = word();
                byte();  // the transparent index
            }
            skip_sub_blocks();
        } else if (introducer == 0x2C) {
            next.left = word();
            next.top = word();
            next.width = word();
            next.height = word();
            // Such a table would lie between here and the code size, and this reader does not step
            // over one.
            if (byte() & 0x80) throw std::runtime_error("a frame with a colour table of its own");
            byte();  // the code size
            skip_sub_blocks();
            gif.frames.push_back(next);
            // Cleared so that a frame without a control block does not take over the settings of
            // the one before.
            next = {};
        } else {
            throw std::runtime_error(path.string() + " has a block that is not a GIF's");
        }
    }
    return gif;
}

// Repeats each pixel in a block of across by down. Integer division finds the source: with across
// 2, columns 0 and 1 come from column 0, and 2 and 3 from column 1. Both factors must be at least
// 1.
DecodedFrame enlarged(const DecodedFrame& frame, int across, int down) {
    DecodedFrame out{frame.width * across, frame.height * down, frame.duration_ms, {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = frame.at(x / across, y / down);
    return out;
}

std::string first_difference(const DecodedFrame& expected, const DecodedFrame& came) {
    // Equal sizes are settled first, so the loops below ask both frames only for pixels they have.
    if (expected.width != came.width || expected.height != came.height)
        return "the size " + std::to_string(came.width) + "x" + std::to_string(came.height) + " instead of " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    for (int y = 0; y < came.height; ++y)
        for (int x = 0; x < came.width; ++x)
            if (expected.at(x, y) != came.at(x, y)) {
                std::ostringstream said;
                // Coordinates are written in decimal and colours in hexadecimal.
                said << std::hex << "at (" << std::dec << x << ", " << y << ") " << std::hex << came.at(x, y)
                     << " instead of " << expected.at(x, y);
                return said.str();
            }
    // An empty string means same size and pixels; durations are not compared.
    return "";
}

}  // namespace quillwork::testing
