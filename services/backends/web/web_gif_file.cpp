// Writing an animated GIF in the browser build, which has no giflib: the same file as
// gif_file.cpp writes (GIF89a, one colour table of eight, a loop for ever, each frame with its
// delay and transparency), its images compressed by the GIF's own LZW here. Bytes go to the
// file once a frame is whole (GifFrameFile).
#include <cerrno>
#include <unordered_map>

#include "shared/gif_file.h"

namespace quillwork {

namespace {

constexpr int colour_bits = 3;     // eight colours
constexpr int lzw_minimum = 3;     // the code size of the colour indices
constexpr int largest_code = 4095;  // codes are 12 bits at most

void put_word(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The LZW codes of `pixels`, packed least significant bit first, in sub-blocks of 255 bytes.
class LzwWriter {
public:
    explicit LzwWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void write(const std::vector<std::uint8_t>& pixels) {
        out_.push_back(lzw_minimum);
        reset();
        emit(clear_code);
        int current = -1;
        for (const std::uint8_t pixel : pixels) {
            if (current < 0) {
                current = pixel;
                continue;
            }
            const std::uint32_t key = static_cast<std::uint32_t>(current) << 8 | pixel;
            if (const auto found = codes_.find(key); found != codes_.end()) {
                current = found->second;
                continue;
            }
            emit(current);
            codes_.emplace(key, ++last_code_);
            if (last_code_ >= (1 << code_size_)) ++code_size_;
            if (last_code_ == largest_code) {
                emit(clear_code);
                reset();
            }
            current = pixel;
        }
        if (current >= 0) emit(current);
        emit(end_code);
        if (bits_ > 0) add_byte(static_cast<std::uint8_t>(accumulated_));
        flush_block();
        out_.push_back(0);  // the image's data ends
    }

private:
    static constexpr int clear_code = 1 << lzw_minimum;
    static constexpr int end_code = clear_code + 1;

    void reset() {
        codes_.clear();
        code_size_ = lzw_minimum + 1;
        last_code_ = end_code;
    }
    void emit(int code) {
        accumulated_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += code_size_;
        while (bits_ >= 8) {
            add_byte(static_cast<std::uint8_t>(accumulated_ & 0xFF));
            accumulated_ >>= 8;
            bits_ -= 8;
        }
    }
    void add_byte(std::uint8_t byte) {
        block_.push_back(byte);
        if (block_.size() == 255) flush_block();
    }
    void flush_block() {
        if (block_.empty()) return;
        out_.push_back(static_cast<std::uint8_t>(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }

    std::vector<std::uint8_t>& out_;
    std::unordered_map<std::uint32_t, int> codes_;  // (prefix code, pixel) → code
    int code_size_ = lzw_minimum + 1;
    int last_code_ = end_code;
    std::uint32_t accumulated_ = 0;
    int bits_ = 0;
    std::vector<std::uint8_t> block_;
};

}  // namespace

// giflib's state (gif_, sink) has no part here: sink_ tells that the header is written.
GifFile::~GifFile() = default;

int GifFile::sink(GifFileType*, const std::uint8_t*, int length) { return length; }

bool GifFile::begin(int width, int height, const std::array<GifColour, colour_count>& colours) {
    static const char header[] = "GIF89a";
    std::vector<std::uint8_t>& out = file_.pending();
    out.assign(header, header + 6);
    put_word(out, width);
    put_word(out, height);
    out.push_back(0x80 | (colour_bits - 1) << 4 | (colour_bits - 1));  // a global table of eight
    out.push_back(0);  // background
    out.push_back(0);  // square pixels
    for (const GifColour& colour : colours) out.insert(out.end(), {colour.red, colour.green, colour.blue});
    // The loop for ever that every viewer knows: the application extension NETSCAPE2.0.
    static const char application[] = "NETSCAPE2.0";
    out.insert(out.end(), {0x21, 0xFF, 11});
    out.insert(out.end(), application, application + 11);
    out.insert(out.end(), {3, 1, 0, 0, 0});
    sink_ = &out;  // begun
    return write_out();
}

bool GifFile::encode(const GifRectangle& rectangle, bool transparent, const RowSource& row, std::vector<std::uint8_t>& out) {
    out.clear();
    out.push_back(0x2C);
    put_word(out, rectangle.left);
    put_word(out, rectangle.top);
    put_word(out, rectangle.width);
    put_word(out, rectangle.height);
    out.push_back(0);  // no table of its own, not interlaced
    line_.resize(static_cast<std::size_t>(rectangle.width));
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(rectangle.width) * rectangle.height);
    for (int y = rectangle.top; y < rectangle.top + rectangle.height; ++y) {
        row(y, transparent, line_.data());
        pixels.insert(pixels.end(), line_.begin(), line_.end());
    }
    LzwWriter(out).write(pixels);
    return true;
}

bool GifFile::add_frame(const GifRectangle& rectangle, int delay, Transparency transparency, const RowSource& row) {
    if (sink_ == nullptr) return fail(EBADF);
    if (transparency != Transparency::all) encode(rectangle, false, row, opaque_);
    if (transparency != Transparency::none) encode(rectangle, true, row, see_through_);
    const bool use_transparent = transparency == Transparency::all ||
                                 (transparency == Transparency::if_smaller && see_through_.size() < opaque_.size());
    // The graphic control extension: not disposed, the delay, the transparent index if used.
    std::vector<std::uint8_t>& out = file_.pending();
    out.insert(out.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(1 << 2 | (use_transparent ? 1 : 0))});
    put_word(out, delay);
    out.insert(out.end(), {use_transparent ? transparent_index : std::uint8_t{0}, 0});
    const auto& image = use_transparent ? see_through_ : opaque_;
    out.insert(out.end(), image.begin(), image.end());
    if (!write_out()) return false;
    ++frames_;
    return true;
}

bool GifFile::close() {
    if (sink_ == nullptr) return fail(EBADF);
    sink_ = nullptr;
    file_.pending().push_back(GifFrameFile::trailer);
    if (!write_out()) return false;
    if (const int cause = file_.close()) return fail(cause);
    return true;
}

bool GifFile::write_out() {
    if (const int cause = file_.write_out()) return fail(cause);
    return true;
}

bool GifFile::fail(int cause) {
    error_ = cause;
    sink_ = nullptr;
    file_.cut_back();
    errno = cause;
    return false;
}

}  // namespace quillwork
