// The window tests' fixture and a PNG reader by libpng's simplified interface; the pHYs chunk
// is read from the file's bytes (the simplified interface does not give it).
#include "window_fixture.h"

#include <png.h>

#include <stdexcept>

#include "background_program.h"
#include "program_run.h"

namespace quillwork::testing {

namespace {

// Runs programs in windows on a virtual desktop, has them save screenshots with F12, and reads the
// saved PNG back as pixels and pHYs densities. A test calls start() first: it stores the window it
// waited for in the fixture, and screenshot() sends its key there. Programs are launched in the
// fixture's directory, which is also where screenshot() looks for the file.
unsigned big_endian_at(const std::string& bytes, std::size_t at) {
    unsigned value = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed, which
    // would set all the higher bits.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

PngImage read_png_image(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error(path.string() + " is not a readable PNG: " + image.message);
    // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes a pixel
    // here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error(path.string() + " cannot be read whole: " + image.message);
    PngImage read;
    read.width = static_cast<int>(image.width);
    read.height = static_cast<int>(image.height);
    // Each pixel is packed as 0xRRGGBB, so the bytes 255, 128, 0 become 0xFF8000.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        read.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    const std::string bytes = file_bytes(path);
    // From the match come 4 bytes of chunk type, two 4-byte densities and a unit byte, 13 in all;
    // a chunk cut short leaves densities unassigned.
    if (const auto at = bytes.find("pHYs"); at != std::string::npos && at + 13 <= bytes.size())
        read.densities = std::pair{big_endian_at(bytes, at + 4), big_endian_at(bytes, at + 8)};
    return read;
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character past each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

void WindowTest::SetUp() {
    if (!desktop.available()) GTEST_SKIP() << "no virtual desktop: " << desktop.why_not();
}

Environment WindowTest::window_environment(const Environment& extra) const {
    Environment environment = {{"DISPLAY", desktop.display()},      {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt},   {"SDL_RENDER_DRIVER", std::nullopt},
                               {"SDL_AUDIODRIVER", "dummy"},        {"QUILLWORK_DISPLAY", "window"},
                               {"QUILLWORK_SPEED", std::nullopt},   {"QUILLWORK_SCALE", std::nullopt},
                               {"QUILLWORK_VOLUME", std::nullopt},  {"XDG_STATE_HOME", directory.path().string()},
                               {"ASAN_OPTIONS", window_sanitizer_options()}};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::unique_ptr<ChildProcess> WindowTest::start(const std::string& program, const std::string& title, const Environment& extra) {
    auto started = std::make_unique<ChildProcess>(launch_in(program_path(program), window_environment(extra), directory.path()));
    window = desktop.wait_for_window(title);
    return started;
}

PngImage WindowTest::screenshot(const ChildProcess& program, const std::string& stem) {
    // Counted before the key is sent, so earlier screenshots cannot satisfy the wait. With two
    // already reported, it waits for a third and opens number 003.
    const int before = count_of(program.error_output(), "screenshot saved as");
    EXPECT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();
    EXPECT_TRUE(eventually([&] { return count_of(program.error_output(), "screenshot saved as") > before; }))
        << "no screenshot was saved; standard error:\n" << program.error_output();
    std::string number = std::to_string(before + 1);
    // Pads to three digits, 7 to "007"; the size test keeps the unsigned subtraction from wrapping
    // for 1000 and above.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
    return read_png_image(directory / (stem + "-" + number + ".png"));
}

}  // namespace quillwork::testing
