// What a save carries over from the file it replaces beyond the owner and the permissions: its
// extended attributes, the access ACL among them, so that a saved file is shared with the same
// people and keeps the notes others put on it.
#pragma once

#include <sys/types.h>

#include <string>

namespace quillwork {

// Gives the new file `to` (a descriptor) the permissions of the file at `from` less setuid and
// setgid, and every extended attribute of it this process may read and set (an ACL inherited by
// `to` from its directory is taken off first). Where `from` has an access ACL that `to` cannot
// be given, the group may do on `to` only what the ACL let the file's group do. False with errno
// set when the permissions cannot be given.
bool carry_permissions(const std::string& from, mode_t from_mode, int to);

}  // namespace quillwork
