// Pictures drawn with no display, for a tool beside the suite (tilepng): it draws with the
// services on a machine of its own that shows nothing and has no keys, takes the screen as an
// image, and keeps the image in a file as the programs save theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "quillwork/program.h"

namespace quillwork {

class Machine;

// How an image of the screen shapes its pixels: as squares, an image of the plane's width ×
// 200 (640×200, 320×200 in mode 1); or at the old monitor's 4:3, 640×480 whatever the plane's
// width, spread nearest neighbour as the window spreads it.
enum class PixelShape { square, monitor };

// An image of the screen as pixels: `width` × `height`, rows from the top, three bytes a
// pixel (red, green, blue).
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

class OffscreenMachine {
public:
    // A machine whose messages name `program_name`, made as a program's machine is made but
    // with none of the QUILLWORK_* settings: no display, no keys, no dump, no tone log.
    explicit OffscreenMachine(std::string_view program_name);
    ~OffscreenMachine();
    OffscreenMachine(const OffscreenMachine&) = delete;
    OffscreenMachine& operator=(const OffscreenMachine&) = delete;

    // Binds a file of the host, by its path exactly as given whatever its characters, to the
    // name the file services open it by on this machine, and returns that name: the way a
    // program's command-line argument is named.
    std::string name_host_file(const std::string& host_path);
    // Binds `text` to `name`, which the file services then read as if a file held it, though
    // none does (a picture link's picture), and returns the name.
    std::string name_given_text(const std::string& name, std::string text);

    // Runs `drawing` with this machine as the one the services act on. The drawing ends when
    // it returns; at a service error, which is returned (a file the drawing opened is closed
    // unwritten, as by catch_service_error); or where it first wants a key, since there is
    // none. What it drew stays on the screen. A drawing does not end the program itself.
    std::optional<ServiceError> draw(const std::function<void()>& drawing);

    // The screen as the bytes of a PNG in the mode's colours, at `scale` (1 to 16) in `shape`:
    // at 1 with square pixels, what a screen dump to a .png file holds. None with errno set to
    // the cause on failure.
    std::optional<std::string> png(int scale, PixelShape shape) const;
    // The screen's pixels in `shape`, one image pixel a pixel of that shape, in the mode's
    // colours: the PNG's at scale 1.
    ScreenPixels pixels(PixelShape shape) const;

private:
    std::unique_ptr<Machine> machine_;
};

// Writes `bytes` as the host file `path` as the programs' saves are written: to an unnamed file
// beside it, synced, and put in its place only once whole, so a failure leaves an older file of
// that name as it was and no temporary; a file replaced keeps its owner, permissions, ACL and
// extended attributes; a symbolic link is followed, a character device or a FIFO written
// through. The system's error, or none.
std::error_code save_host_file(const std::string& path, std::string_view bytes);

}  // namespace quillwork
