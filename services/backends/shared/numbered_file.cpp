// Numbered files made with open(O_CREAT | O_EXCL): a name another program took a moment ago
// fails with EEXIST and the next number is tried, instead of both writing the same file.
#include "numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "notice.h"

namespace quillwork {

namespace {

constexpr int highest_number = 9999;

// The number is padded to three digits and grows past them: 7 gives "tilepad-007.png", 1000 gives
// "tilepad-1000.png". An empty extension leaves out the dot as well.
std::string numbered_name(std::string_view stem, int number, std::string_view extension) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    std::string name = std::string(stem) + "-" + digits;
    if (!extension.empty()) name += "." + std::string(extension);
    return name;
}

}  // namespace

// The search starts from 1 on every call, so a gap left by a deleted file is filled before a
// higher number is used.
std::optional<NumberedDescriptor> create_numbered_descriptor(std::string_view stem, std::string_view extension) {
    for (int number = 1; number <= highest_number; ++number) {
        std::string name = numbered_name(stem, number, extension);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        // Another cause, such as a directory that cannot be written, would most likely meet the
        // next number too, so the search stops with open's errno.
        if (fd < 0) return std::nullopt;
        return NumberedDescriptor{fd, std::move(name)};
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<NumberedFile> create_numbered_file(std::string_view stem, std::string_view extension) {
    auto created = create_numbered_descriptor(stem, extension);
    if (!created) return std::nullopt;
    std::FILE* file = ::fdopen(created->descriptor, "wb");
    if (file == nullptr) {
        // Kept aside because close and unlink may change errno, from which the caller reads the
        // cause.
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

bool save_numbered_file(Notice& notice, std::string_view what, std::string_view stem, std::string_view extension,
                        const std::function<bool(std::FILE*)>& write) {
    auto created = create_numbered_file(stem, extension);
    if (!created) {
        const std::string cause = numbered_file_failure(errno);
        // No file was made that could be named, so the message gives the first name tried.
        notice.tell("cannot save the " + std::string(what) + " " + numbered_name(stem, 1, extension) + ": " + cause,
                    std::string(what) + " not saved: " + cause);
        return false;
    }
    // Cleared so that an older error is not taken for the writer's; a writer that fails without
    // setting errno is reported as EIO.
    errno = 0;
    bool written = write(created->file);
    int cause = errno != 0 ? errno : EIO;
    // fclose flushes the buffered bytes, so a full disk may show only here. It runs after a failed
    // write too, and the writer's cause is then kept.
    if (std::fclose(created->file) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        ::unlink(created->name.c_str());
        notice.tell("cannot save the " + std::string(what) + " " + created->name + ": " + std::strerror(cause),
                    std::string(what) + " not saved: " + std::strerror(cause));
        return false;
    }
    // With an error code given, absolute() reports failure by an empty path instead of throwing,
    // and the message falls back to the bare name.
    std::error_code error;
    const std::string path = std::filesystem::absolute(created->name, error).string();
    notice.tell(std::string(what) + " saved as " + (path.empty() ? created->name : path),
                std::string(what) + " saved as " + created->name);
    return true;
}

}  // namespace quillwork
