// tilepng opens the picture and writes the image by their paths as given, whatever their
// characters: a folder in Cyrillic, spaces, bytes that are not UTF-8, characters that code page
// 437 lacks. What it prints about such a name is still escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tile_pattern_table.h"
#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

const std::string picture = "CAT,DOG,EMU, 21 , 344 , 192 ,";
const std::string cyrillic_folder = "\u0418\u0437\u043E\u0431\u0440\u0430\u0436\u0435\u043D\u0438\u044F";  // Изображения

// Both paths are relative to the run's directory, and the picture's path is also the name under
// which its bytes are put there.
struct Names {
    std::string name;
    std::string picture_path;
    std::string image_path;
};

// A \x escape takes in every hex digit that follows it, so after each such byte comes a character
// that is none, such as t, a slash or a space.
const std::vector<Names> hard_names = {
    {"a Cyrillic folder", cyrillic_folder + "/house.tpd", cyrillic_folder + "/house.png"},
    {"names with spaces", "my pictures/the house.tpd", "my images/the house.png"},
    {"names that are not UTF-8", "\xE9t\xE9/\xFF house.tpd", "\xC0\xAE/\xFE.png"},
    {"characters outside code page 437", "\xE2\x9C\x93 \u0434\u043E\u043C.tpd", "\u2713.png"},
    {"a Cyrillic picture, an image named in Latin-1", cyrillic_folder + "/\u0434\u043E\u043C", "\xE9t\xE9.png"},
};

TEST(HostPaths, APictureAndItsImageAreFoundByTheirPathsWhateverTheirCharacters) {
    for (const Names& c : hard_names) {
        const auto run = run_tilepng({c.picture_path, "-o", c.image_path}, {{c.picture_path, picture}}, 0,
                                     [&](const std::filesystem::path& directory) {
                                         // Only the picture's folders are made from the file list,
                                         // so the image's folder has to be made here before
                                         // tilepng starts. For a bare image name the parent is the
                                         // run's directory itself, which create_directories
                                         // accepts as already there.
                                         std::filesystem::create_directories((directory / c.image_path).parent_path());
                                     });
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.error_output;
        EXPECT_EQ(run.error_output, "") << c.name;
        EXPECT_EQ(run.image(c.image_path).pattern(344, 192), tool_interiors[21]) << c.name;
        EXPECT_EQ(run.file(c.picture_path), picture) << c.name;
    }
}

TEST(HostPaths, AnImageNamedAsThePictureIsRefusedWhateverItsCharacters) {
    // Each pair holds the path and how the message must show it: the byte E9 comes out as the four
    // characters \xe9, while Cyrillic letters and spaces stay as they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {cyrillic_folder + "/house.tpd", cyrillic_folder + "/house.tpd"},
        {"my pictures/the house.tpd", "my pictures/the house.tpd"},
        {"\xE9t\xE9/\xFF house.tpd", "\\xe9t\\xe9/\\xff house.tpd"},
    };
    for (const auto& [path, shown] : cases) {
        // The ./ makes the two arguments differ as text though they name one file, so comparing
        // the strings alone would not be enough to refuse.
        const auto run = run_tilepng({path, "-o", "./" + path}, {{path, picture}});
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_TRUE(run.error_output.starts_with("tilepng: the image './" + shown + "' would replace the picture file itself\n"))
            << run.error_output;
        EXPECT_EQ(run.file(path), picture) << shown;
    }
}

}  // namespace
}  // namespace quillwork::testing
