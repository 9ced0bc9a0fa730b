// One open sequential text file: a buffered reader of a regular file (or of a text given in
// memory), or a buffered writer through a FileSave, which replaces the target only on a
// successful commit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file_save.h"
#include "quillwork/files.h"

namespace quillwork {

// A fault the file layer provokes on purpose, so that tests can fail a save at a chosen byte:
// "enospc@N" fails the write that would take a file past N bytes as a full disk does;
// "stop@N" stops the process (SIGSTOP) once a file has N bytes written, to be killed there.
struct FileFault {
    enum class Kind { none, no_space, stop } kind = Kind::none;
    long long after_bytes = 0;
};

// The fault of a QUILLWORK_FILE_FAULT value; nothing for an empty one, nullopt if malformed.
std::optional<FileFault> parse_file_fault(std::string_view text);

class TextFile {
public:
    // Opens `path` (a file-system path, UTF-8). A failure is a service error (fail()): input
    // that is not a regular file (a directory, a device, a FIFO) is error 75 at once.
    static std::unique_ptr<TextFile> open(const std::string& path, FileMode mode, FileFault fault = {});
    // Opens `text` for input, read as a file holding it would be, though no file does: it is
    // read from memory, in every build.
    static std::unique_ptr<TextFile> open_given(std::string text);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    FileMode mode() const { return mode_; }
    // Adds one to `counter` now and takes it off again when the file is closed or dropped.
    void count_while_open(int& counter) {
        counter_ = &counter;
        ++counter;
    }

    // Reading: the next byte (0..255) without taking it, or -1 at the end of the file.
    int peek() {
        if (read_pos_ == read_end_ && !refill()) return -1;
        return static_cast<unsigned char>(buffer_[read_pos_]);
    }
    void skip() { ++read_pos_; }
    // Room for building an item as it is read, kept from item to item.
    std::string& item_room() { return item_room_; }
    // True when only blanks, CR and LF are left before the end of the file or a Ctrl-Z. Looks
    // ahead without taking anything; a look that found data is remembered until it is reached.
    bool only_blanks_left();

    // Writing: buffered; a failed write is error 61 (disk full) or the matching file error.
    void write(std::string_view bytes);

    // Flushes and finishes the save (synced, then in place of the target); closes input.
    void commit();
    // Gives up the save without touching the target; closes input.
    void discard();

private:
    TextFile(FileMode mode, int fd, std::string path, std::unique_ptr<FileSave> save, FileFault fault);
    bool refill();
    void flush();

    FileMode mode_;
    int fd_;  // input only
    std::string given_;         // input from memory (open_given): the whole text
    bool reads_given_ = false;
    std::string path_;
    std::unique_ptr<FileSave> save_;  // output and append only
    std::unique_ptr<char[]> buffer_;
    std::size_t read_pos_ = 0;
    std::size_t read_end_ = 0;
    long long buffer_start_ = 0;  // the file offset of buffer_[0]
    long long data_ahead_ = -1;   // the offset of a byte that is neither blank nor line end
    std::size_t write_used_ = 0;
    FileFault fault_;
    long long bytes_written_ = 0;
    int* counter_ = nullptr;
    std::string item_room_;
};

// The service error for a failed system call on `path` (53, 61, 75, 76, 52 or 57).
int file_error_for(int system_error, const std::string& path, FileMode mode);

}  // namespace quillwork
