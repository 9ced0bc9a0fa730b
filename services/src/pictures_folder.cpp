// The pictures folder from xdg-user-dirs' file, read as that tool writes it: a line a folder,
// NAME="VALUE", the value "$HOME/..." or an absolute path, '\' escaping the next character.
#include "pictures_folder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// The whole file, or nothing; read without streams, which the browser's module has no other use for.
std::string file_text(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? home : "";
}

}  // namespace

std::optional<std::string> pictures_folder_in(std::string_view user_dirs, const std::string& home) {
    std::optional<std::string> found;
    while (!user_dirs.empty()) {
        const std::size_t end = std::min(user_dirs.find('\n'), user_dirs.size());
        std::string_view rest = user_dirs.substr(0, end);
        user_dirs.remove_prefix(std::min(end + 1, user_dirs.size()));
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
        const std::string text = file_text(config_folder + "/user-dirs.dirs");
        if (const auto pictures = pictures_folder_in(text, home); pictures && is_directory(*pictures)) return *pictures;
    }
    return home;
}

}  // namespace quillwork
