// The image goes to a temporary file in the target's directory (".NAME.tilepng-XXXXXX") and is
// renamed onto the target only when the whole PNG is written, as the machine's own saves do:
// a full disk or a killed run never leaves half an image or destroys the previous one.
#include "image_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "shared/dump.h"

namespace tilepng {

namespace {

std::string reason(int error) { return std::strerror(error); }

// A temporary that mkstemp makes only its owner may read; an image is for sharing, so it gets
// the permissions that any newly made file would get.
void give_usual_permissions(int descriptor) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
}

}  // namespace

std::optional<std::string> write_image(const std::string& path, const quillwork::Screen& screen, int scale,
                                       quillwork::PixelShape shape) {
    const std::filesystem::path target(path);
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".tilepng-XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return reason(errno);
    give_usual_permissions(descriptor);
    ::close(descriptor);

    if (!quillwork::write_png(temporary, screen, scale, shape)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return reason(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return reason(error);
    }
    return std::nullopt;
}

}  // namespace tilepng
