// The offscreen machine: a drawing on it ends by itself, at a service error or where it wants a
// key, and keeps what it drew; its screen comes out as pixels and as the PNG the dumps write,
// pixel for pixel the same; it opens a host file by its path as given; and a host file is saved
// whole or not at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "child_process.h"
#include "png_file.h"
#include "program_run.h"
#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/offscreen.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// Packs a pixel as 0xRRGGBB, so that one number can be compared with a constant or with a PNG's
// pixel. Rows lie one after another without padding, three bytes to a pixel: in an image 320 wide,
// (20, 10) begins at byte (10 * 320 + 20) * 3 = 9660. The position is not checked, so x and y must
// lie inside the image.
std::uint32_t pixel_at(const ScreenPixels& image, int x, int y) {
    const std::uint8_t* rgb = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// The second point is the witness: it stays black only if the failed open leaves the routine at
// once, while the point plotted before it must still be there.
TEST(OffscreenMachine, ADrawingEndsAtAServiceErrorWithWhatItDrewKept) {
    OffscreenMachine machine("probe");
    const std::optional<ServiceError> error = machine.draw([] {
        set_screen_mode(2);
        plot_point(3, 4, 1);
        open_text_file("NO-SUCH.TXT", FileMode::input, 1);
        plot_point(5, 6, 1);
    });
    // Asserted, not expected, because the next line reads through the optional.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 53);
    const ScreenPixels image = machine.pixels(PixelShape::square);
    EXPECT_EQ(pixel_at(image, 3, 4), 0xFFFFFFu);
    EXPECT_EQ(pixel_at(image, 5, 6), 0u) << "nothing after the error";
}

// Wanting a key counts as an ordinary end, so draw returns no error, just as for a routine that
// ran through. Only the missing second point shows that the drawing stopped at read_key.
TEST(OffscreenMachine, ADrawingEndsWhereItWantsAKey) {
    OffscreenMachine machine("probe");
    EXPECT_FALSE(machine.draw([] {
        set_screen_mode(2);
        plot_point(1, 1, 1);
        read_key();
        plot_point(2, 2, 1);
    }));
    const ScreenPixels image = machine.pixels(PixelShape::square);
    EXPECT_EQ(pixel_at(image, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(pixel_at(image, 2, 2), 0u) << "nothing after the key it wanted";
}

TEST(OffscreenMachine, TheScreensPixelsAreItsPngsInEitherShape) {
    OffscreenMachine machine("probe");
    ASSERT_FALSE(machine.draw([] {
        set_screen_mode(1);
        // The boxes begin at (20, 10), (40, 20) and (60, 30), one for each colour but the
        // background; the checks at the end read these corners.
        for (int colour = 1; colour <= 3; ++colour) fill_box(colour * 20, colour * 10, colour * 20 + 9, colour * 10 + 4, colour);
    }));
    TemporaryDirectory directory;
    struct Shape {
        PixelShape shape;
        int width, height;
    };
    // Square gives one image pixel for each pixel of mode 1; monitor stretches 320x200 to 640x480,
    // by 2 across and 480 / 200 = 2.4 down.
    for (const Shape& shape : {Shape{PixelShape::square, 320, 200}, Shape{PixelShape::monitor, 640, 480}}) {
        const ScreenPixels image = machine.pixels(shape.shape);
        ASSERT_EQ(image.width, shape.width);
        ASSERT_EQ(image.height, shape.height);
        // pixel_at reads the bytes unchecked, so the size must be right before the loops below
        // run.
        ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(shape.width) * shape.height * 3);
        const std::optional<std::string> png = machine.png(1, shape.shape);
        ASSERT_TRUE(png);
        write_bytes(directory / "screen.png", *png);
        const PngImage written = read_png_image(directory / "screen.png");
        ASSERT_EQ(written.width, image.width);
        ASSERT_EQ(written.height, image.height);
        // Counted, so that a wrong picture gives one failure with a total instead of one for each
        // pixel.
        int differences = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) differences += written.at(x, y) != pixel_at(image, x, y);
        EXPECT_EQ(differences, 0) << image.width << "x" << image.height;
    }
    const ScreenPixels square = machine.pixels(PixelShape::square);
    EXPECT_EQ(pixel_at(square, 20, 10), 0x55FFFFu) << "colour 1 of mode 1, light cyan";
    EXPECT_EQ(pixel_at(square, 40, 20), 0xFF55FFu) << "colour 2, light magenta";
    EXPECT_EQ(pixel_at(square, 60, 30), 0xFFFFFFu) << "colour 3, white";
    // Column 41 is the second of the two that show column 20, and row 24 = 10 * 2.4 is the first
    // that shows row 10, so this is the corner of the first box again.
    EXPECT_EQ(pixel_at(machine.pixels(PixelShape::monitor), 41, 24), 0x55FFFFu) << "a pixel of mode 1 two wide, 2.4 tall";
    EXPECT_FALSE(machine.png(17, PixelShape::square)) << "scales go to 16";
}

TEST(OffscreenMachine, OpensAHostFileByItsPathAsGiven) {
    TemporaryDirectory directory;
    std::filesystem::create_directory(directory / "Изображения");
    // A folder outside ASCII, a space and a control character: a path that must come through byte
    // for byte. The hex escape ends at the dot, which is no hex digit.
    const auto path = directory / "Изображения" / "a picture\x01.txt";
    write_bytes(path, "HELLO\r\n");
    OffscreenMachine machine("probe");
    // The drawing opens the file by the name the machine hands back for the path, not by the path
    // itself.
    const std::string name = machine.name_host_file(path.string());
    std::string read;
    EXPECT_FALSE(machine.draw([&] {
        open_text_file(name, FileMode::input, 1);
        read = read_item_text(1);
        close_file(1);
    }));
    EXPECT_EQ(read, "HELLO");
}

TEST(SaveHostFile, ReplacesAFileWholeOrLeavesItAsItWas) {
    TemporaryDirectory directory;
    const auto path = directory / "image.png";
    write_bytes(path, "old");
    // The result is an error code, so false means that the file was saved.
    EXPECT_FALSE(save_host_file(path.string(), "new bytes"));
    EXPECT_EQ(file_bytes(path), "new bytes");

    // Both failures must be reported by their cause: a folder that does not exist, then a target
    // that is itself a folder.
    EXPECT_EQ(save_host_file((directory / "no folder" / "image.png").string(), "lost").value(), ENOENT);
    EXPECT_EQ(save_host_file(directory.path().string(), "lost").value(), EISDIR);
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"image.png"}) << "no temporary left";
}

}  // namespace
}  // namespace quillwork::testing
