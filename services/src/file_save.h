// One save of a file, the one way every save in the suite takes: the text files' and tilepng's
// images. A regular file (or a new one) is written to an unnamed file beside it, synced and
// only then put in its place; a device or a FIFO is written through.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace quillwork {

class FileSave {
public:
    // Begins a save onto `path` (a file-system path). A symbolic link is followed to the file it
    // names, resolved now; an existing regular file is replaced whole, a character device or a
    // FIFO written through, anything else refused (EISDIR for a directory, EPERM for a block
    // device or a socket). `unnamed` false makes the temporary a named one from the start, as
    // where the file system has no unnamed files. Nullptr on failure, with `error` the errno.
    static std::unique_ptr<FileSave> begin(const std::string& path, int& error, bool unnamed = true);
    // A save not finished removes what it made (only that) and leaves the target as it was.
    ~FileSave();
    FileSave(const FileSave&) = delete;
    FileSave& operator=(const FileSave&) = delete;

    // The file written: the path with its symbolic links followed.
    const std::string& target() const { return target_; }
    // What the target was before the save; none for a new file.
    const std::optional<struct stat>& replaced() const { return replaced_; }
    bool writes_through() const { return writes_through_; }
    // The descriptor the bytes go to (for reading back what was written, as append does).
    int descriptor() const { return fd_; }

    // Writes all the bytes; false with errno set on failure (EPIPE for a FIFO nobody reads now).
    bool write(const char* bytes, std::size_t size);
    // Syncs and puts the file in place of the target (or closes a device); false with errno.
    bool finish();

private:
    FileSave() = default;
    bool open_temporary(bool unnamed);
    bool link_in();
    void abandon();

    std::string target_;
    std::optional<struct stat> replaced_;
    bool writes_through_ = false;
    int fd_ = -1;
    bool unnamed_ = false;
    std::string temporary_;  // a name this save made, removed unless the save finishes
};

}  // namespace quillwork
