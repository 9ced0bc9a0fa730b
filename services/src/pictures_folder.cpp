// The pictures folder from xdg-user-dirs' file, read as that tool writes it: a line a folder,
// NAME="VALUE", the value "$HOME/..." or an absolute path, '\' escaping the next character.
#include "pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "paths.h"

namespace quillwork {

namespace {

constexpr std::string_view pictures_key = "XDG_PICTURES_DIR=";

// The quoted value without its quotes and escapes; none when it is not quoted whole.
std::optional<std::string> unquoted(std::string_view value) {
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.remove_suffix(1);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
    }
    return text;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? home : "";
}

}  // namespace

std::optional<std::string> pictures_folder_in(std::string_view user_dirs, const std::string& home) {
    std::optional<std::string> found;
    std::istringstream lines{std::string(user_dirs)};
    for (std::string line; std::getline(lines, line);) {
        std::string_view rest(line);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        if (!rest.starts_with(pictures_key)) continue;
        const auto value = unquoted(rest.substr(pictures_key.size()));
        if (!value) continue;
        if (*value == "$HOME" || value->starts_with("$HOME/")) {
            if (!home.empty()) found = home + value->substr(5);
        } else if (value->starts_with("/")) {
            found = *value;
        }
    }
    return found;  // the last line says it, as the tool reads the file
}

std::string user_pictures_folder() {
    const std::string home = home_folder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string config_folder = config != nullptr && config[0] == '/' ? config : home.empty() ? "" : home + "/.config";
    if (!config_folder.empty()) {
        std::ifstream file(config_folder + "/user-dirs.dirs");
        std::ostringstream text;
        text << file.rdbuf();
        if (const auto pictures = pictures_folder_in(text.str(), home); pictures && is_directory(*pictures)) return *pictures;
    }
    return home;
}

}  // namespace quillwork
