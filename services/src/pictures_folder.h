// The user's pictures folder, where a program started from its desktop entry with no file
// reads and writes the pictures named in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

// XDG_PICTURES_DIR as user-dirs.dirs gives it ("$HOME/Pictures" or an absolute path, quoted),
// with $HOME put in; none when the text has no such line or its value is neither.
std::optional<std::string> pictures_folder_in(std::string_view user_dirs, const std::string& home);

// The pictures folder of user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config) where it is a folder
// that is there, else the home folder; empty (the working folder) without a home.
std::string user_pictures_folder();

}  // namespace quillwork
