// An animated GIF written frame by frame as it comes (giflib's encoder): one colour table for
// the whole file, a rectangle of each frame with its delay, and a file that stays playable up
// to its last whole frame when a write fails.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gif_frame_file.h"

struct GifFileType;

namespace quillwork {

struct GifColour {
    std::uint8_t red, green, blue;
};

// A rectangle of the GIF's picture, in its pixels: columns left..left + width - 1, rows likewise.
struct GifRectangle {
    int left = 0, top = 0, width = 0, height = 0;
};

class GifFile {
public:
    // The colour table's size: indices 0..7; `transparent_index` marks pixels that keep the
    // frame below.
    static constexpr int colour_count = 8;
    static constexpr std::uint8_t transparent_index = colour_count - 1;

    GifFile() = default;
    ~GifFile();  // closes the file as it stands, without the trailer
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // Creates the file (replacing one that is there); false with errno set when it cannot.
    bool create(const std::string& path) { return file_.create(path); }
    // Writes to a file already open for writing, and closes it in the end.
    void adopt(int descriptor) { file_.adopt(descriptor); }

    // The header: the picture's size in pixels (1..65535 each), the colours, a loop for ever.
    bool begin(int width, int height, const std::array<GifColour, colour_count>& colours);

    // How a frame's unchanged pixels are written: as they are, or as the transparent index
    // (the frame below shows through), or whichever of the two makes the smaller frame.
    enum class Transparency { none, all, if_smaller };
    // One frame: `rectangle`'s pixels, each row given by `row(y, transparent, line)` filling
    // `line` with rectangle.width colour indices for picture row y (with `transparent`, the
    // transparent index where the frame below shows through); shown for `delay` hundredths
    // of a second (0..65535). False with errno set (and the file closed) when a write failed.
    using RowSource = std::function<void(int y, bool transparent, std::uint8_t* line)>;
    bool add_frame(const GifRectangle& rectangle, int delay, Transparency transparency, const RowSource& row);

    // The trailer, and the file closed; false with errno set when that failed.
    bool close();

    // After a failed call: the errno it left (the file is then cut back to its last whole
    // frame, given its trailer if the disk allows, and closed).
    int error() const { return error_; }
    // The frames written so far.
    int frames() const { return frames_; }

private:
    static int sink(GifFileType* gif, const std::uint8_t* bytes, int length);
    bool encode(const GifRectangle& rectangle, bool transparent, const RowSource& row, std::vector<std::uint8_t>& out);
    bool write_out();
    bool fail(int cause);

    GifFrameFile file_;
    [[maybe_unused]] GifFileType* gif_ = nullptr;  // giflib's state; the browser's own encoder needs none
    std::vector<std::uint8_t>* sink_ = nullptr;  // where giflib's bytes go now
    std::vector<std::uint8_t> opaque_, see_through_;
    std::vector<std::uint8_t> line_;
    int frames_ = 0;
    int error_ = 0;
};

}  // namespace quillwork
