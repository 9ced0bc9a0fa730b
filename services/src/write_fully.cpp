// The one loop that writes a run of bytes whole: short writes are continued where they stopped.
#include "write_fully.h"

#include <unistd.h>

#include <cerrno>

namespace quillwork {

bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {  // nothing taken, and nothing says why: it would be the same next time
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace quillwork
