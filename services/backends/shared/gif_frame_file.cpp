/*
 * Gathers a frame's bytes in memory and sends them to a descriptor in one go. written_ grows only
 * after a frame's last byte, so it marks where cut_back() truncates. A descriptor of -1 means
 * closed, and the destructor then leaves it alone.
 */
#include "gif_frame_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillwork {

GifFrameFile::~GifFrameFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool GifFrameFile::create(const std::string& path) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_TRUNC, 0666);
    return descriptor_ >= 0;
}

int GifFrameFile::write_out() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t wrote = ::write(descriptor_, pending_.data() + done, pending_.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return wrote < 0 ? errno : EIO;
        done += static_cast<std::size_t>(wrote);
    }
    // A write that fails halfway returns before this, leaving the count at the previous frame's
    // end.
    written_ += static_cast<long long>(done);
    pending_.clear();
    return 0;
}

int GifFrameFile::close() {
    const int descriptor = descriptor_;
    // Cleared first, so that neither cut_back() nor the destructor closes the same descriptor
    // again.
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? 0 : errno;
}

void GifFrameFile::cut_back() {
    pending_.clear();
    if (descriptor_ < 0) return;
    if (::ftruncate(descriptor_, written_) == 0 && written_ > 0) {
        [[maybe_unused]] const ssize_t ignored = ::pwrite(descriptor_, &trailer, 1, written_);
    }
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace quillwork
