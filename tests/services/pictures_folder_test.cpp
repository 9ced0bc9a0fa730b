// The user's pictures folder as xdg-user-dirs writes it in user-dirs.dirs, and where the
// names typed go when a program works there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "child_process.h"
#include "pictures_folder.h"

namespace quillwork {
namespace {

// Checks the search for the pictures folder in two layers. pictures_folder_in works on a text and
// a home path alone, so its table needs no disk. user_pictures_folder takes both places from the
// environment and looks at the disk, so its test points HOME and XDG_CONFIG_HOME into a temporary
// directory and puts them back afterwards, as they belong to the whole process.
TEST(PicturesFolder, IsReadFromUserDirsAsTheToolWritesIt) {
    const std::string home = "/home/me";
    struct Case {
        const char* what;
        const char* text;
        std::optional<std::string> folder;
    };
    // $HOME counts only by itself or before a slash, so "$HOMEDIR/x" gives nothing rather than a
    // path made from /home/me and DIR/x.
    const Case cases[] = {
        {"under home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/me/Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
        {"home itself (no pictures folder of its own)", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/me"},
        {"a space and an escaped quote", "XDG_PICTURES_DIR=\"$HOME/my \\\"pics\\\"\"\n", "/home/me/my \"pics\""},
        {"the last line wins", "XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/me/b"},
        {"a comment", "# XDG_PICTURES_DIR=\"$HOME/no\"\n", std::nullopt},
        {"relative", "XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
        {"another variable of home", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"\n", std::nullopt},
        {"none", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pictures_folder_in(c.text, home), c.folder) << c.what;
}

// The folder named must be there; else the home folder, as xdg-user-dir answers.
TEST(PicturesFolder, IsTheHomeFolderWhereTheNamedOneIsMissing) {
    testing::TemporaryDirectory home;
    std::filesystem::create_directories(home / "config");
    const auto with = [&](const char* text) {
        // The stream is a temporary that ends with this statement, so the text is on disk before
        // the folder is asked for. Opening it empties the file, so each call replaces the text
        // before.
        std::ofstream(home / "config" / "user-dirs.dirs") << text;
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        return user_pictures_folder();
    };
    const auto kept = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // The value is copied because a later setenv may invalidate getenv's pointer. An unset
        // variable stays distinct from an empty one.
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // This must come before the first call of with, which overwrites both variables.
    const auto home_before = kept("HOME"), config_before = kept("XDG_CONFIG_HOME");
    EXPECT_EQ(with("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"), home.path().string()) << "not made yet";
    std::filesystem::create_directories(home / "Bilder");
    EXPECT_EQ(with("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"), (home / "Bilder").string());
    EXPECT_EQ(with(""), home.path().string()) << "no line for it";
    // The checks above are EXPECTs, which go on after a failure, so this loop still runs.
    for (const auto& [name, value] : {std::pair{"HOME", home_before}, std::pair{"XDG_CONFIG_HOME", config_before}})
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
}

}  // namespace
}  // namespace quillwork
