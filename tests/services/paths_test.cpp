// A host path's two parts, as the file services, their saves and the saves' temporaries take
// them apart.
#include <gtest/gtest.h>

#include "paths.h"

namespace quillwork {
namespace {

TEST(Paths, APathIsItsDirectoryAndItsLastPart) {
    struct Case {
        std::string path, directory, base;
    };
    const Case cases[] = {
        {"house.tpd", ".", "house.tpd"},
        {"/house.tpd", "/", "house.tpd"},
        {"pictures/house.tpd", "pictures", "house.tpd"},
        {"/home/u/house.tpd", "/home/u", "house.tpd"},
        {"pictures/", "pictures", ""},
        {"/", "/", ""},
        {"", ".", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directory_of(c.path), c.directory) << c.path;
        EXPECT_EQ(base_of(c.path), c.base) << c.path;
    }
}

}  // namespace
}  // namespace quillwork
