// Saves that never harm what they replace. The bytes go to an unnamed file (O_TMPFILE) in the
// target's directory, which a killed save cannot leave behind; only when all is written and
// synced is it linked in under a fresh name and renamed over the target, keeping the owner,
// group, permissions (never setuid or setgid), ACL and extended attributes. Where the file
// system has no unnamed files the temporary is named from the start. A save removes the name it
// made itself, and those its file's earlier saves left when they were killed (save_temporaries).
#include "file_save.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>

#include "file_attributes.h"
#include "paths.h"
#include "quillwork/offscreen.h"
#include "save_temporaries.h"
#include "write_fully.h"

namespace quillwork {

namespace {

constexpr int most_link_hops = 40;  // as the system follows links

mode_t default_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Six letters or digits for a temporary's name.
std::string random_suffix() {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char noise[6] = {};
    if (::getentropy(noise, sizeof noise) != 0)
        for (std::size_t i = 0; i < sizeof noise; ++i) noise[i] = static_cast<unsigned char>(::getpid() + 7 * i);
    std::string suffix;
    for (const unsigned char n : noise) suffix += letters[n % (sizeof letters - 1)];
    return suffix;
}

// The file that `path` names once its symbolic links are followed (a link's own directory is
// where a relative link starts). A link to nothing names the file it would create.
std::optional<std::string> without_links(const std::string& path, int& error) {
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat info{};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return current;
            error = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) return current;
        if (hops == most_link_hops) {
            error = ELOOP;
            return std::nullopt;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
        if (length < 0 || length == static_cast<ssize_t>(sizeof link)) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string named(link, static_cast<std::size_t>(length));
        current = named.starts_with('/') || current.find('/') == std::string::npos ? named
                                                                                    : directory_of(current) + "/" + named;
    }
}

// A FIFO whose reader has gone fails the write with EPIPE instead of ending the program by
// SIGPIPE, so that a save there is an error the program can report and live through.
bool write_without_broken_pipe_signal(int fd, const char* data, std::size_t size) {
    sigset_t broken_pipe, before, pending;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    sigpending(&pending);
    const bool pending_before = sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &broken_pipe, &before);
    const bool written = write_fully(fd, std::string_view(data, size));
    const int error = errno;
    if (!written && error == EPIPE && !pending_before) {
        const timespec no_wait{};
        ::sigtimedwait(&broken_pipe, nullptr, &no_wait);  // the signal this write raised
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

void sync_directory(const std::string& path) {
    const int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::unique_ptr<FileSave> FileSave::begin(const std::string& path, int& error, bool unnamed) {
    const auto target = without_links(path, error);
    if (!target) return nullptr;
    std::unique_ptr<FileSave> save(new FileSave);
    save->target_ = *target;

    struct stat info{};
    if (::stat(target->c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error = EISDIR;
            return nullptr;
        }
        if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
            // Never renamed over: written through. A FIFO nobody reads is ENXIO at once.
            save->writes_through_ = true;
            save->fd_ = ::open(target->c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
            if (save->fd_ < 0 || ::fcntl(save->fd_, F_SETFL, 0) != 0) {
                error = errno;
                return nullptr;
            }
            return save;
        }
        if (!S_ISREG(info.st_mode)) {  // a block device or a socket: nothing a save should touch
            error = EPERM;
            return nullptr;
        }
        if (::access(target->c_str(), W_OK) != 0) {
            error = errno;
            return nullptr;
        }
        save->replaced_ = info;
    } else if (errno != ENOENT) {
        error = errno;
        return nullptr;
    }
    if (base_of(*target).empty()) {
        error = is_directory(directory_of(*target)) ? EISDIR : ENOENT;
        return nullptr;
    }
    sweep_stale_temporaries(*target);
    if (!save->open_temporary(unnamed)) {
        error = errno;
        return nullptr;
    }
    return save;
}

bool FileSave::open_temporary(bool unnamed) {
    if (unnamed) {
        fd_ = ::open(directory_of(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        // Linked in by its /proc name, which needs no privilege; without /proc, a named one.
        if (fd_ >= 0 && ::access(("/proc/self/fd/" + std::to_string(fd_)).c_str(), F_OK) == 0) {
            unnamed_ = true;
        } else if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (!unnamed_) {
        std::string name = temporary_prefix(target_) + "XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) return false;
        temporary_ = name;
    }
    if (!replaced_) return ::fchmod(fd_, default_file_mode()) == 0;
    // The owner and group of the file replaced, where the system lets this process give them
    // (root always; anyone else only their own), and its permissions less setuid and setgid.
    if ((replaced_->st_uid != ::geteuid() || replaced_->st_gid != ::getegid()) &&
        ::fchown(fd_, replaced_->st_uid, replaced_->st_gid) != 0) {
        // Not this process's to give: the new file is its own, as any new file would be.
    }
    return carry_permissions(target_, replaced_->st_mode, fd_);
}

FileSave::~FileSave() { abandon(); }

void FileSave::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool FileSave::write(const char* bytes, std::size_t size) {
    if (writes_through_) return write_without_broken_pipe_signal(fd_, bytes, size);
    return write_fully(fd_, std::string_view(bytes, size));
}

// An unnamed temporary gets its name only now, all written and synced: a fresh one, never a
// name someone else holds. A new target takes the file under its own name at once.
bool FileSave::link_in() {
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(fd_);
    if (!replaced_ && ::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporary_prefix(target_) + random_suffix();
        if (::linkat(AT_FDCWD, by_descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool FileSave::finish() {
    if (writes_through_) {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    if (::fsync(fd_) != 0) return false;
    if (unnamed_ && !link_in()) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return false;
    if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
    temporary_.clear();
    sync_directory(target_);
    return true;
}

std::error_code save_host_file(const std::string& path, std::string_view bytes) {
    int error = 0;
    const auto save = FileSave::begin(path, error);
    if (!save) return {error, std::generic_category()};
    if (!save->write(bytes.data(), bytes.size()) || !save->finish()) return {errno, std::generic_category()};
    return {};
}

}  // namespace quillwork
