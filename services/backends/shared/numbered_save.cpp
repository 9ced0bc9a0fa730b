// A numbered file filled, closed and told: a file that could not be written whole is removed.
#include "numbered_save.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "numbered_file.h"
#include "quillwork/shown_name.h"

namespace quillwork {

// Names go through shown_name() only on their way into a message; the file itself is opened and
// removed by its unchanged name.
bool save_numbered_file(Notice& notice, std::string_view what, std::string_view stem, std::string_view extension,
                        const std::function<bool(std::FILE*)>& write) {
    auto created = create_numbered_file(stem, extension);
    if (!created) {
        const std::string cause = numbered_file_failure(errno);
        notice.tell("cannot save the " + std::string(what) + " " + shown_name(numbered_name(stem, 1, extension)) + ": " + cause,
                    std::string(what) + " not saved: " + cause);
        return false;
    }
    errno = 0;
    bool written = write(created->file);
    // Read before fclose, which may set errno itself.
    int cause = errno != 0 ? errno : EIO;
    // The close stands first in the condition so that it happens whatever the writer returned; its
    // own error counts only when the writing had succeeded.
    if (std::fclose(created->file) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        ::unlink(created->name.c_str());
        notice.tell("cannot save the " + std::string(what) + " " + shown_name(created->name) + ": " + std::strerror(cause),
                    std::string(what) + " not saved: " + std::strerror(cause));
        return false;
    }
    std::error_code error;
    const std::string path = std::filesystem::absolute(created->name, error).string();
    // Standard error gets the full path, while the notice over the picture, cut to the picture's
    // width, gets just the file's name.
    notice.tell(std::string(what) + " saved as " + shown_name(path.empty() ? created->name : path),
                std::string(what) + " saved as " + shown_name(created->name));
    return true;
}

}  // namespace quillwork
