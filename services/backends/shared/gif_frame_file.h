// The file under a GIF being recorded, written a whole frame at a time: a frame's bytes are
// gathered in memory and go out by write(2) at once, so a failed write is seen with its cause;
// the file is then cut back to its last whole frame with the trailer after it, so every viewer
// plays what was recorded. Both GIF encoders (giflib's, the browser's own) write through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillwork {

class GifFrameFile {
public:
    static constexpr std::uint8_t trailer = 0x3B;  // the byte that ends every GIF

    GifFrameFile() = default;
    ~GifFrameFile();  // closes the file as it stands
    GifFrameFile(const GifFrameFile&) = delete;
    GifFrameFile& operator=(const GifFrameFile&) = delete;

    // Creates the file (replacing one that is there); false with errno set when it cannot.
    bool create(const std::string& path);
    // Writes to a file already open for writing, and closes it in the end.
    void adopt(int descriptor) { descriptor_ = descriptor; }

    // The bytes of the frame being made, for the file once it is whole.
    std::vector<std::uint8_t>& pending() { return pending_; }
    // The pending bytes to the file: 0, or the errno of the write that failed.
    int write_out();
    // The file closed: 0, or the errno of the close that failed.
    int close();
    // After a failure: the pending bytes dropped, the file cut back to its last whole frame
    // and given its trailer if the disk allows, and closed.
    void cut_back();

private:
    int descriptor_ = -1;
    std::vector<std::uint8_t> pending_;
    long long written_ = 0;  // bytes in the file, all of whole frames
};

}  // namespace quillwork
