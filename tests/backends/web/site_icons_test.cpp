// The site's icons are the desktop's drawings: each one is the desktop's icon of the drawn size
// with every pixel repeated into a square block, so a home screen's large icon stays sharp. The
// programs are the build's list.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program_list.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Picture read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return picture;
    png.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    return picture;
}

struct SiteIcon {
    std::string program;
    int size;     // the site's icon, size × size
    int drawing;  // the desktop's drawing it repeats
};

std::vector<SiteIcon> site_icons() {
    const std::vector<std::string> programs = quillwork::testing::program_names_of_the_build();
    std::vector<SiteIcon> icons;
    for (const std::string& program : programs) {
        icons.push_back({program, 32, 32});   // a page's own
        icons.push_back({program, 192, 48});  // a home screen's
    }
    icons.push_back({programs.front(), 512, 32});  // the installed app's: the first program's
    return icons;
}

TEST(WebIcons, AreTheDesktopDrawingsWithEveryPixelRepeated) {
    for (const SiteIcon& icon : site_icons()) {
        const std::string name = icon.program + "-" + std::to_string(icon.size);
        const Picture site = read_png(std::string(SITE_ICONS) + "/" + name + ".png");
        const std::string folder = std::to_string(icon.drawing) + "x" + std::to_string(icon.drawing);
        const Picture drawn = read_png(std::string(ICON_THEME) + "/" + folder + "/apps/quillwork-" + icon.program + ".png");
        ASSERT_EQ(site.width, icon.size) << name;
        ASSERT_EQ(site.height, icon.size) << name;
        ASSERT_EQ(drawn.width, icon.drawing) << name;
        const int scale = icon.size / icon.drawing;
        int differing = 0;
        for (int y = 0; y < icon.size; ++y)
            for (int x = 0; x < icon.size; ++x)
                if (!std::equal(site.at(x, y), site.at(x, y) + 4, drawn.at(x / scale, y / scale))) ++differing;
        EXPECT_EQ(differing, 0) << name << " is not the " << folder << " drawing repeated " << scale << " times";
    }
}

}  // namespace
