// The programs' icons at 16 pixels, the size of a menu and a file list: each one covers most
// of its square, is not mostly dark, and differs clearly from every other, so a person can tell
// them apart at a glance; every drawn size is there, square and of its size. The programs are
// the build's list.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_list.h"

namespace {

using quillwork::testing::program_names_of_the_build;

struct Icon {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int i) const { return &rgba[static_cast<std::size_t>(i) * 4]; }
};

Icon read_icon(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Icon icon;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return icon;
    png.format = PNG_FORMAT_RGBA;
    icon.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, icon.rgba.data(), 0, nullptr)) return {};
    icon.width = static_cast<int>(png.width);
    icon.height = static_cast<int>(png.height);
    return icon;
}

std::string path_of(const std::string& program, int size, const std::string& context = "apps",
                    const std::string& name = "") {
    const std::string size_folder = std::to_string(size) + "x" + std::to_string(size);
    return std::string(ICON_THEME) + "/" + size_folder + "/" + context + "/" + (name.empty() ? "quillwork-" + program : name) +
           ".png";
}

bool visible(const std::uint8_t* pixel) { return pixel[3] >= 128; }
int lightness(const std::uint8_t* pixel) { return (pixel[0] * 30 + pixel[1] * 59 + pixel[2] * 11) / 100; }

// The pixel as it shows on a mid-grey panel: clear pixels are the panel.
std::array<int, 3> shown(const std::uint8_t* pixel) {
    std::array<int, 3> colour{};
    for (int channel = 0; channel < 3; ++channel) colour[channel] = (pixel[channel] * pixel[3] + 128 * (255 - pixel[3])) / 255;
    return colour;
}

TEST(Icons, EveryDrawnSizeIsASquareOfItsSize) {
    const std::vector<std::string> programs = program_names_of_the_build();
    for (const std::string& program : programs)
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            const Icon icon = read_icon(path_of(program, size));
            EXPECT_EQ(icon.width, size) << program << " at " << size;
            EXPECT_EQ(icon.height, size) << program << " at " << size;
        }
    for (const int size : {16, 32, 48}) {
        const Icon page = read_icon(path_of("", size, "mimetypes", "application-x-quillwork-picture"));
        EXPECT_EQ(page.width, size) << "the picture file's icon at " << size;
    }
}

TEST(Icons, AtSixteenPixelsEachCoversItsSquareAndIsNotMostlyDark) {
    const std::vector<std::string> programs = program_names_of_the_build();
    for (const std::string& program : programs) {
        const Icon icon = read_icon(path_of(program, 16));
        ASSERT_EQ(icon.width, 16) << program;
        int covered = 0, dark = 0;
        for (int i = 0; i < 16 * 16; ++i) {
            if (!visible(icon.at(i))) continue;
            ++covered;
            dark += lightness(icon.at(i)) < 64;
        }
        EXPECT_GE(covered, 16 * 16 / 2) << program << ": a speck, not an icon";
        EXPECT_LT(dark * 2, covered) << program << ": " << dark << " of its " << covered << " pixels are dark";
    }
}

// Two icons differ clearly where at least a third of their pixels show in different colours.
TEST(Icons, AtSixteenPixelsEachDiffersClearlyFromEveryOther) {
    const std::vector<std::string> programs = program_names_of_the_build();
    std::vector<Icon> icons;
    for (const std::string& program : programs) icons.push_back(read_icon(path_of(program, 16)));
    for (std::size_t a = 0; a < icons.size(); ++a)
        for (std::size_t b = a + 1; b < icons.size(); ++b) {
            ASSERT_EQ(icons[a].width, 16) << programs[a];
            ASSERT_EQ(icons[b].width, 16) << programs[b];
            int different = 0;
            for (int i = 0; i < 16 * 16; ++i) {
                const auto one = shown(icons[a].at(i)), other = shown(icons[b].at(i));
                different += std::abs(one[0] - other[0]) + std::abs(one[1] - other[1]) + std::abs(one[2] - other[2]) > 96;
            }
            EXPECT_GE(different * 3, 16 * 16) << programs[a] << " and " << programs[b] << " differ in only " << different
                                              << " of 256 pixels";
        }
}

}  // namespace
