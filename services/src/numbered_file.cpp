// Numbered files made with open(O_CREAT | O_EXCL): a name another program took a moment ago
// fails with EEXIST and the next number is tried, instead of both writing the same file.
#include "numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillwork {

namespace {

constexpr int highest_number = 9999;

}  // namespace

std::string numbered_name(std::string_view stem, int number, std::string_view extension) {
    char digits[16];
    // Pads to three digits but never cuts: 7 gives "007", 1234 stays "1234".
    std::snprintf(digits, sizeof digits, "%03d", number);
    std::string name = std::string(stem) + "-" + digits;
    if (!extension.empty()) name += "." + std::string(extension);
    return name;
}

std::optional<NumberedDescriptor> create_numbered_descriptor(std::string_view stem, std::string_view extension,
                                                             std::string_view folder) {
    std::string prefix(folder);
    // An empty folder must stay empty: a '/' added to it would turn a relative name into one at
    // the root.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (int number = 1; number <= highest_number; ++number) {
        std::string name = prefix + numbered_name(stem, number, extension);
        // The umask narrows 0666; O_CLOEXEC keeps the descriptor from programs started by exec.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name moves on to the next number; another error, such as a missing folder,
        // ends the search at once.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        return NumberedDescriptor{fd, std::move(name)};
    }
    // Reached only when all 9999 names were taken; numbered_file_failure words this errno
    // specially.
    errno = EEXIST;
    return std::nullopt;
}

std::optional<NumberedFile> create_numbered_file(std::string_view stem, std::string_view extension,
                                                 std::string_view folder) {
    auto created = create_numbered_descriptor(stem, extension, folder);
    if (!created) return std::nullopt;
    // On success the stream owns the descriptor, so fclose alone closes both.
    std::FILE* file = ::fdopen(created->descriptor, "wb");
    if (file == nullptr) {
        // close and unlink may overwrite errno, so fdopen's is put back after them. Removing the
        // still empty file frees its number.
        const int cause = errno;
        ::close(created->descriptor);
        ::unlink(created->name.c_str());
        errno = cause;
        return std::nullopt;
    }
    return NumberedFile{file, std::move(created->name)};
}

std::string numbered_file_failure(int error) {
    return error == EEXIST ? "every number up to " + std::to_string(highest_number) + " is taken" : std::strerror(error);
}

}  // namespace quillwork
