// Extended attributes copied by name from the replaced file to the new one. An access ACL is the
// attribute system.posix_acl_access; set on the new file, it sets the group bits of the mode to
// its mask, as the old file's were. Without it, those bits would be the mask's and no ACL would
// hold them back: the group would get what only the named users had.
#include "file_attributes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#define QUILLWORK_HAS_XATTR 1
#endif

namespace quillwork {

namespace {

#if QUILLWORK_HAS_XATTR

constexpr char access_acl[] = "system.posix_acl_access";

// An attribute's value read whole (it may grow between the calls, so they are tried again).
std::optional<std::vector<char>> attribute(const std::string& path, const char* name) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return std::nullopt;
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

// The names of the attributes of `path`, NUL-separated; empty where it has none or the file
// system keeps none.
std::vector<char> attribute_names(const std::string& path) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size <= 0) return {};
        std::vector<char> names(static_cast<std::size_t>(size));
        const ssize_t got = ::llistxattr(path.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE) return {};
    }
    return {};
}

// The permissions (rwx) an ACL in its stored form gives the file's group, held back by its
// mask: what the group could do. Both are in every ACL the attribute holds; if not, none.
mode_t group_permissions(const std::vector<char>& acl) {
    constexpr std::size_t header = 4, entry = 8;
    constexpr std::uint16_t group_object = 0x04, mask = 0x10;
    std::optional<std::uint16_t> group, limit;
    for (std::size_t at = header; at + entry <= acl.size(); at += entry) {
        std::uint16_t tag = 0, permissions = 0;
        std::memcpy(&tag, acl.data() + at, 2);
        std::memcpy(&permissions, acl.data() + at + 2, 2);
        if (tag == group_object) group = permissions & 7;
        if (tag == mask) limit = permissions & 7;
    }
    if (!group) return 0;
    return static_cast<mode_t>(*group & limit.value_or(7));
}

#endif

}  // namespace

bool carry_permissions(const std::string& from, mode_t from_mode, int to) {
    const mode_t permissions = from_mode & 0777;
#if QUILLWORK_HAS_XATTR
    // Under an ACL the group bits are its mask: until the ACL holds them back, and for good if
    // it cannot be set, the group gets only what the ACL gave the file's group.
    const std::optional<std::vector<char>> acl = attribute(from, access_acl);
    if (!acl) ::fremovexattr(to, access_acl);  // an ACL the directory gave by default: not the old file's
    const mode_t held_back = acl ? (permissions & ~mode_t{070}) | (group_permissions(*acl) << 3) : permissions;
    if (::fchmod(to, held_back) != 0) return false;
    const std::vector<char> names = attribute_names(from);
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (std::string_view(name) == access_acl) continue;
        if (const auto value = attribute(from, name)) ::fsetxattr(to, name, value->data(), value->size(), 0);
        // One the file system or this process may not set (security.*, trusted.*) stays behind:
        // losing a note is no reason to lose the save.
    }
    if (acl) ::fsetxattr(to, access_acl, acl->data(), acl->size(), 0);
    return true;
#else
    (void)from;
    return ::fchmod(to, permissions) == 0;
#endif
}

}  // namespace quillwork
