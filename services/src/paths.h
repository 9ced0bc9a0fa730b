// Paths of the host's file system: their two parts, and whether one names a directory. The file
// services, their saves and the saves' temporaries all take paths apart this one way.
#pragma once

#include <string>

namespace quillwork {

// The directory that holds what `path` names: "." for a bare name, "/" for a name at the root,
// else everything before the last '/'.
std::string directory_of(const std::string& path);

// The last part of `path`, after its last '/': empty when the path ends in one.
std::string base_of(const std::string& path);

// Whether `path` names a directory, symbolic links followed.
bool is_directory(const std::string& path);

}  // namespace quillwork
