// What the window's end-to-end tests share: a virtual desktop of the test's own, a directory to
// run in (which also keeps the window's memory, so no test meets another's window size), the
// launch of a program in a window there, F12 screenshots taken and read back, and the window's
// picture once the program has drawn what it was asked to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "png_file.h"
#include "virtual_desktop.h"

namespace quillwork::testing {

// Whether the picture shows a notice of the display's (a screenshot saved), in its own blue.
bool shows_notice(const VirtualDesktop::Picture& picture);

class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(int screen_width = 1280, int screen_height = 1024) : desktop(screen_width, screen_height) {}
    void SetUp() override;

    // The settings of a program in a window on this desktop, with the window's memory in this
    // test's directory and a sound device that plays nothing; `extra` comes last and wins.
    Environment window_environment(const Environment& extra = {}) const;
    // Starts `program` (a name of the suite or a path) in this test's directory and waits for its
    // window, titled `title`, which window then holds.
    std::unique_ptr<ChildProcess> start(const std::string& program, const std::string& title, const Environment& extra = {});

    // Presses F12 and waits until the screenshot is saved (the program has then taken every key
    // typed before it); the screenshot, named after `stem`.
    PngImage screenshot(const ChildProcess& program, const std::string& stem);
    // The window's picture as the program drew it after every key and every change of the
    // window before the call: F12 is pressed, and the photograph is the first without its
    // notice once the notice showed. A picture X keeps from before a change of size may still
    // show an earlier notice, which would be taken for this one's: that one is waited out first.
    VirtualDesktop::Picture presented_picture(const ChildProcess& program, const std::string& stem);
    // The window's photograph once it shows a picture and no notice (a notice stays a few
    // seconds); none if that never comes.
    std::optional<VirtualDesktop::Picture> picture_without_notice();

    VirtualDesktop desktop;
    TemporaryDirectory directory;
    std::optional<unsigned long> window;
};

}  // namespace quillwork::testing
