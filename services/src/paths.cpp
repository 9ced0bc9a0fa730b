/*
 * Paths are split as plain text at the last '/', without asking the file system; the directory
 * test alone does that, through stat.
 */
#include "paths.h"

#include <sys/stat.h>

namespace quillwork {

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_directory(const std::string& path) {
    // A stat that fails, as for a missing name, counts as no directory.
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace quillwork
