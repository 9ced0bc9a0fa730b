// The test's reading of a terminal's output. Kitty commands are checked as the protocol asks:
// the first chunk carries every key, later ones only m, the data is whole base64 of deflated
// RGB of exactly s×v pixels; a breach is recorded as the fault, never guessed around.
#include "terminal_model.h"

#include <zlib.h>

#include <sstream>

#include "program_run.h"

namespace quillwork::testing {

namespace {

// Splits "a=T,f=24,i=7" into a map of three entries. A piece without "=" is passed over, and of a
// repeated key the last value stays.
std::map<std::string, std::string> keys_of(const std::string& control) {
    std::map<std::string, std::string> keys;
    std::istringstream pairs(control);
    for (std::string pair; std::getline(pairs, pair, ',');) {
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) keys[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return keys;
}

// Appends the decoded data to bytes and returns false at a wrong length or a foreign character;
// groups decoded before that stay in bytes. Empty text is valid and adds nothing.
bool from_base64(const std::string& text, std::string& bytes) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0) return false;
    for (std::size_t at = 0; at < text.size(); at += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text[at + static_cast<std::size_t>(i)];
            const std::size_t value = c == '=' ? 0 : digits.find(c);
            if (value == std::string::npos) return false;
            padding += c == '=';
            // Four digits of 6 bits make 24 bits, or three bytes, less one for each "=". "TWE="
            // gives 0x4D6100 with one padding, so only 0x4D and 0x61, "Ma", are written.
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        bytes += static_cast<char>(group >> 16);
        if (padding < 2) bytes += static_cast<char>(group >> 8);
        if (padding < 1) bytes += static_cast<char>(group);
    }
    return true;
}

}  // namespace

// Every cell starts as a blank and holds one whole code point. The cell size in pixels matters
// only for the pictures, not for the text.
TerminalModel::TerminalModel(int columns, int rows, int cell_width, int cell_height)
    : columns_(columns), rows_(rows), cell_width_(cell_width), cell_height_(cell_height),
      text_(static_cast<std::size_t>(rows), std::u32string(static_cast<std::size_t>(columns), U' ')) {}

// Output may be cut anywhere: what take can't finish stays in held_ and is tried again with the
// next bytes. The consumed part is erased once, after the loop.
void TerminalModel::feed(const std::string& bytes) {
    held_ += bytes;
    std::size_t at = 0;
    while (at < held_.size()) {
        const std::size_t length = take(held_, at);
        if (length == 0) break;
        at += length;
    }
    held_.erase(0, at);
}

// Applies the one item that starts at `at` and returns its length in bytes. With 0 it must have
// changed nothing, because feed will offer the same bytes again.
std::size_t TerminalModel::take(const std::string& bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b) {
        if (at + 1 >= bytes.size()) return 0;
        const char kind = bytes[at + 1];
        if (kind == '[') {
            // The sequence runs to its first byte from 0x40 to 0x7E. In ESC [ 2 J that is the J at
            // offset 3: the parameters are "2", and 4 bytes are consumed. Sequences other than H
            // and 2J are consumed without effect.
            std::size_t end = at + 2;
            while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
            if (end >= bytes.size()) return 0;
            const std::string parameters = bytes.substr(at + 2, end - at - 2);
            if (bytes[end] == 'H') {
                int row = 1, column = 1;
                // Numbers that are absent leave the 1 in place, so a bare H goes to the top left.
                std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
                row_ = row, column_ = column;
            } else if (bytes[end] == 'J' && parameters == "2") {
                for (std::u32string& line : text_) line.assign(static_cast<std::size_t>(columns_), U' ');
                images_.clear();  // as the protocol asks of a clear screen
            }
            return end + 1 - at;
        }
        if (kind == '_' || kind == 'P') {
            // The whole string must be there before it is acted on. Only an ESC _ string beginning
            // with G is read; the others are skipped.
            const std::size_t end = bytes.find("\x1b\\", at + 2);
            if (end == std::string::npos) return 0;
            if (kind == '_' && bytes[at + 2] == 'G') graphics_command(bytes.substr(at + 3, end - at - 3));
            return end + 2 - at;
        }
        return 2;
    }
    if (byte == '\r') {
        column_ = 1;
        return 1;
    }
    if (byte == '\n') {
        // A line feed keeps the column and stops at the last row, as the model doesn't scroll.
        if (row_ < rows_) ++row_;
        return 1;
    }
    if (byte < 0x20) return 1;
    // The lead byte tells the length: 0xE2 >> 4 is 14, so three bytes.
    std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : 4;
    if (at + length > bytes.size()) return 0;
    // The mask drops the length bits of the lead byte. E2 96 91 gives 2, then 0x96, then 0x2591.
    char32_t character = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) character = character << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
    // Text doesn't wrap. Beyond the grid a character is dropped, though the column still advances.
    if (row_ >= 1 && row_ <= rows_ && column_ >= 1 && column_ <= columns_)
        text_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = character;
    ++column_;
    return length;
}

// Joins the chunks of one command: while m=1 the payload is only collected, and the first chunk
// without it runs the command with the first chunk's keys. An empty first_control_ means that no
// command is open.
void TerminalModel::graphics_command(const std::string& body) {
    const std::size_t split = body.find(';');
    const std::string control = body.substr(0, split), payload = split == std::string::npos ? "" : body.substr(split + 1);
    const auto keys = keys_of(control);
    const bool first = first_control_.empty();
    if (!first && (keys.size() != 1 || !keys.count("m"))) fault_ = "a later chunk carries more than m: " + control;
    if (first) first_control_ = control;
    chunks_ += payload;
    if (keys.count("m") && keys.at("m") == "1") return;  // more to come
    const auto all = keys_of(first_control_);
    const std::string data = chunks_;
    // Cleared before the checks, so that a command ending in a fault can't spill into the next
    // one.
    first_control_.clear();
    chunks_.clear();
    // A missing key reads as an empty string and so fails the comparisons below.
    const auto key = [&](const std::string& name) { return all.count(name) ? all.at(name) : std::string(); };
    if (key("a") == "d") {
        if (key("d") == "A" || key("d") == "a")
            images_.clear();
        else if (key("d") == "I" || key("d") == "i")
            images_.erase(static_cast<std::uint32_t>(std::stoul(key("i"))));
        else
            fault_ = "a delete of another kind: " + control;
        return;
    }
    if (key("a") != "T" || key("f") != "24" || key("o") != "z" || key("q") != "2" || key("C") != "1" || key("i").empty()) {
        fault_ = "not a transmit-and-show of deflated RGB, quiet, cursor kept, with an id: " + control;
        return;
    }
    std::string deflated;
    if (!from_base64(data, deflated)) {
        fault_ = "the data is not base64";
        return;
    }
    // The picture lies at the cursor's cell, and the cursor stays put, which is why C=1 is
    // demanded above.
    Image image{row_, column_, std::stoi(key("s")), std::stoi(key("v")), {}};
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    // On entry the room in the buffer, on return the bytes written. Too much data makes uncompress
    // fail, and too little shows in the size; 2×3 pixels must give exactly 18 bytes.
    uLongf size = static_cast<uLongf>(image.rgb.size());
    if (uncompress(image.rgb.data(), &size, reinterpret_cast<const Bytef*>(deflated.data()), static_cast<uLong>(deflated.size())) !=
            Z_OK ||
        size != image.rgb.size()) {
        fault_ = "the data does not inflate to s×v RGB pixels";
        return;
    }
    // A picture sent under an id already in use replaces the old one, place included.
    images_[static_cast<std::uint32_t>(std::stoul(key("i")))] = std::move(image);
}

std::string TerminalModel::row_text(int row) const {
    const std::string out = encode_utf8(text_[static_cast<std::size_t>(row - 1)]);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0: an empty string.
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

long TerminalModel::picture_pixel(int x, int y) const {
    long colour = -1;
    for (const auto& [id, image] : images_) {  // in id order: the last that covers the pixel shows
        // Cells count from 1 and pixels from 0: with cells 8 wide, column 3 starts at x = 16.
        const int left = (image.column - 1) * cell_width_, top = (image.row - 1) * cell_height_;
        if (x < left || y < top || x >= left + image.width || y >= top + image.height) continue;
        const std::size_t at = (static_cast<std::size_t>(y - top) * image.width + (x - left)) * 3;
        colour = image.rgb[at] << 16 | image.rgb[at + 1] << 8 | image.rgb[at + 2];
    }
    return colour;
}

// Two passes: the first notes the topmost id in each cell, the second counts the pictures that are
// topmost nowhere. One visible cell is enough to count as seen.
int TerminalModel::hidden_images() const {
    std::map<std::pair<int, int>, std::uint32_t> top;  // cell (row, column) to the image on top there
    const auto cells_of = [&](const Image& image, const auto& visit) {
        // Rounded up, as a partly covered cell counts as covered: 10 pixels over cells of 8 take
        // 2.
        const int columns = (image.width + cell_width_ - 1) / cell_width_, rows = (image.height + cell_height_ - 1) / cell_height_;
        for (int row = image.row; row < image.row + rows; ++row)
            for (int column = image.column; column < image.column + columns; ++column) visit(std::pair{row, column});
    };
    // The map runs in ascending id order, so the highest id writes a shared cell last and keeps
    // it.
    for (const auto& [id, image] : images_) cells_of(image, [&, id = id](const std::pair<int, int>& cell) { top[cell] = id; });
    int hidden = 0;
    for (const auto& [id, image] : images_) {
        bool seen = false;
        cells_of(image, [&, id = id](const std::pair<int, int>& cell) { seen = seen || top[cell] == id; });
        if (!seen) ++hidden;
    }
    return hidden;
}

}  // namespace quillwork::testing
