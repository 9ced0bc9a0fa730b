// Buffered sequential files. Input comes from regular files only. Output goes through one
// FileSave: to a temporary that replaces the target only on commit (a failure anywhere leaves
// the old file byte-identical and no temporary), or straight to a device or FIFO.
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>

#include "paths.h"
#include "quillwork/program.h"

namespace quillwork {

namespace {

constexpr std::size_t buffer_size = 64 * 1024;

// Copies the first `length` bytes of `from` into the save (the old part of a file opened for append).
bool copy_prefix(int from, FileSave& to, off_t length) {
    char chunk[16 * 1024];
    while (length > 0) {
        const ssize_t got = ::read(from, chunk, static_cast<std::size_t>(std::min<off_t>(length, sizeof chunk)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0 ? (errno = EIO, false) : false;
        if (!to.write(chunk, static_cast<std::size_t>(got))) return false;
        length -= got;
    }
    return true;
}

// Where appended bytes go: before the first Ctrl-Z in the last 128 bytes, else at the end.
off_t append_position(int fd, off_t size) {
    const off_t tail_start = size > 128 ? size - 128 : 0;
    char tail[128];
    const ssize_t got = ::pread(fd, tail, static_cast<std::size_t>(size - tail_start), tail_start);
    if (got <= 0) return size;
    const void* mark = std::memchr(tail, 26, static_cast<std::size_t>(got));
    return mark ? tail_start + (static_cast<const char*>(mark) - tail) : size;
}

// A file to read must be a regular file: a device, a FIFO or a directory could never end, or
// never open, so each is refused at once. The name is looked at before it is opened (opening
// a device can do things of its own), and the file opened without waiting (a FIFO with no
// writer would block there forever), then looked at again.
int open_regular_file(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) fail(75);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail(file_error_for(errno, path, FileMode::input));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(75);
    }
    return fd;
}

}  // namespace

int file_error_for(int system_error, const std::string& path, FileMode mode) {
    switch (system_error) {
        case ENOENT:
            return mode == FileMode::input && is_directory(directory_of(path)) ? 53 : 76;
        case ENOTDIR:
        case ELOOP:
            return 76;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return 75;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return 52;
        case EMFILE:
        case ENFILE:
            return 67;
        default:
            return 57;
    }
}

std::optional<FileFault> parse_file_fault(std::string_view text) {
    if (text.empty()) return FileFault{};
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view kind = text.substr(0, at);
    FileFault fault;
    if (kind == "enospc")
        fault.kind = FileFault::Kind::no_space;
    else if (kind == "stop")
        fault.kind = FileFault::Kind::stop;
    else
        return std::nullopt;
    const std::string_view number = text.substr(at + 1);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fault.after_bytes);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || fault.after_bytes < 0)
        return std::nullopt;
    return fault;
}

TextFile::TextFile(FileMode mode, int fd, std::string path, std::unique_ptr<FileSave> save, FileFault fault)
    : mode_(mode), fd_(fd), path_(std::move(path)), save_(std::move(save)), buffer_(new char[buffer_size]),
      fault_(fault) {}

TextFile::~TextFile() {
    discard();
    if (counter_ != nullptr) --*counter_;
}

std::unique_ptr<TextFile> TextFile::open_given(std::string text) {
    auto file = std::unique_ptr<TextFile>(new TextFile(FileMode::input, -1, "", nullptr, {}));
    file->given_ = std::move(text);
    file->reads_given_ = true;
    return file;
}

std::unique_ptr<TextFile> TextFile::open(const std::string& path, FileMode mode, FileFault fault) {
    if (mode == FileMode::input)
        return std::unique_ptr<TextFile>(new TextFile(mode, open_regular_file(path), path, nullptr, fault));

    int error = 0;
    auto save = FileSave::begin(path, error);
    if (!save) fail(file_error_for(error, path, mode));
    FileSave& saving = *save;
    auto file = std::unique_ptr<TextFile>(new TextFile(mode, -1, path, std::move(save), fault));
    if (mode == FileMode::append && saving.replaced()) {
        const int old = ::open(saving.target().c_str(), O_RDONLY | O_CLOEXEC);
        if (old < 0) fail(file_error_for(errno, path, mode));
        const bool copied = copy_prefix(old, saving, append_position(old, saving.replaced()->st_size));
        const int copy_error = errno;
        ::close(old);
        if (!copied) fail(file_error_for(copy_error, path, mode));
    }
    return file;
}

bool TextFile::refill() {
    if (reads_given_) {
        const auto offset = static_cast<std::size_t>(buffer_start_) + read_end_;
        const std::size_t got = std::min(buffer_size, given_.size() - offset);
        std::memcpy(buffer_.get(), given_.data() + offset, got);
        buffer_start_ += static_cast<long long>(read_end_);
        read_pos_ = 0;
        read_end_ = got;
        return got > 0;
    }
    if (fd_ < 0) return false;
    while (true) {
        const ssize_t got = ::read(fd_, buffer_.get(), buffer_size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(file_error_for(errno, path_, mode_));
        buffer_start_ += static_cast<long long>(read_end_);
        read_pos_ = 0;
        read_end_ = static_cast<std::size_t>(got);
        return got > 0;
    }
}

bool TextFile::only_blanks_left() {
    if (fd_ < 0 && !reads_given_) return true;
    if (data_ahead_ >= buffer_start_ + static_cast<long long>(read_pos_)) return false;
    // Some answer within this many bytes: the bytes the look passes are all blanks or line ends.
    const auto look_through = [this](const char* bytes, std::size_t size, long long offset) -> std::optional<bool> {
        for (std::size_t at = 0; at < size; ++at) {
            const char c = bytes[at];
            if (c == 26) return true;
            if (c != ' ' && c != '\r' && c != '\n') {
                data_ahead_ = offset + static_cast<long long>(at);
                return false;
            }
        }
        return std::nullopt;
    };
    if (const auto answer = look_through(buffer_.get() + read_pos_, read_end_ - read_pos_,
                                         buffer_start_ + static_cast<long long>(read_pos_)))
        return *answer;
    // Past the buffer: read ahead where the reading has not been, without moving it.
    if (reads_given_) {
        const auto offset = static_cast<std::size_t>(buffer_start_) + read_end_;
        return look_through(given_.data() + offset, given_.size() - offset, static_cast<long long>(offset)).value_or(true);
    }
    char chunk[16 * 1024];
    for (long long offset = buffer_start_ + static_cast<long long>(read_end_);;) {
        const ssize_t got = ::pread(fd_, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(file_error_for(errno, path_, mode_));
        if (got == 0) return true;
        if (const auto answer = look_through(chunk, static_cast<std::size_t>(got), offset)) return *answer;
        offset += got;
    }
}

void TextFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t room = buffer_size - write_used_;
        const std::size_t taken = std::min(room, bytes.size());
        std::memcpy(buffer_.get() + write_used_, bytes.data(), taken);
        write_used_ += taken;
        bytes.remove_prefix(taken);
        if (write_used_ == buffer_size) flush();
    }
}

void TextFile::flush() {
    if (write_used_ == 0) return;
    const auto size = static_cast<long long>(write_used_);
    if (fault_.kind == FileFault::Kind::no_space && bytes_written_ + size > fault_.after_bytes) fail(61);
    if (!save_->write(buffer_.get(), write_used_)) fail(file_error_for(errno, path_, mode_));
    write_used_ = 0;
    bytes_written_ += size;
    if (fault_.kind == FileFault::Kind::stop && bytes_written_ >= fault_.after_bytes) ::raise(SIGSTOP);
}

void TextFile::commit() {
    if (mode_ == FileMode::input) {
        discard();
        return;
    }
    flush();
    const auto save = std::move(save_);
    if (!save->finish()) fail(file_error_for(errno, path_, mode_));
}

void TextFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    reads_given_ = false;
    given_.clear();
    save_.reset();  // an unfinished save removes what it made
}

}  // namespace quillwork
