// The offscreen machine: a machine on the null back-end, for the tools that draw with the
// services and keep the picture. Like the table of back-ends beside it, it gives a machine its
// display; the machine itself cannot name one.
#include "quillwork/offscreen.h"

#include "dump.h"
#include "machine.h"
#include "monitor_shape.h"
#include "null/null_backend.h"
#include "palette.h"

namespace quillwork {

OffscreenMachine::OffscreenMachine(std::string_view program_name) {
    DisplaySettings display;
    display.program_name = std::string(program_name);
    MachineSettings settings;
    settings.program_name = std::string(program_name);
    machine_ = std::make_unique<Machine>([&display](const Screen& screen) { return make_null_backend(screen, display); },
                                         std::move(settings));
}

OffscreenMachine::~OffscreenMachine() = default;

std::string OffscreenMachine::name_host_file(const std::string& host_path) { return machine_->name_host_file(host_path); }

std::string OffscreenMachine::name_given_text(const std::string& name, std::string text) {
    machine_->given_texts[name] = std::move(text);
    return name;
}

std::optional<ServiceError> OffscreenMachine::draw(const std::function<void()>& drawing) {
    const MachineScope scope(*machine_);
    return catch_service_error([&] {
        try {
            drawing();
        } catch (const ScriptExhausted&) {  // the drawing wanted a key: it ends there
        }
    });
}

std::optional<std::string> OffscreenMachine::png(int scale, PixelShape shape) const {
    return png_image(machine_->screen, scale, shape);
}

ScreenPixels OffscreenMachine::pixels(PixelShape shape) const {
    const Screen& screen = machine_->screen;
    const int plane_width = screen.pixel_width();
    ScreenPixels image;
    image.width = shape == PixelShape::monitor ? monitor_width : plane_width;
    image.height = shape == PixelShape::monitor ? monitor_height : plane_height;
    image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    const auto palette = palette_for(screen.mode);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = screen.row(spread_source(y, plane_height, image.height));
        for (int x = 0; x < image.width; ++x) {
            const Rgb& colour = palette[row[spread_source(x, plane_width, image.width)] & 3];
            image.rgb.insert(image.rgb.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return image;
}

}  // namespace quillwork
