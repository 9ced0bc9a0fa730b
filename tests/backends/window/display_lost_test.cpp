// A display lost under a program (the X server ended, as when an ssh -X session drops): the
// program ends with a message and status 1, a terminal it used is given back as it was, and
// tilepad first keeps its picture in a rescue file that loads back into the same picture.
#include <gtest/gtest.h>

#include "background_program.h"
#include "notification_service.h"
#include "program_run.h"
#include "tmux_pane.h"
#include "window_fixture.h"

namespace quillwork::testing {
namespace {

// Each key moves the cursor box, most of them stamping a tile as it goes.
const char* const drawing_keys[] = {"Right", "Right", "Down", "plus", "Down", "Left", "Tab", "Up"};
const std::string same_drawing_script = "{right}{right}{down}+{down}{left}{tab}{up}";

// The picture file tilepad saves for the same drawing, and the model box it then shows.
struct Reference {
    std::string picture_file;
    Dump screen;
};
Reference reference_drawing() {
    const auto run = run_headless("tilepad", same_drawing_script + "{wait 1}{shot drawn.txt}Ssaved{enter}Q");
    EXPECT_EQ(run.status, 0) << run.error_output;
    return {run.file("saved"), run.shot("drawn.txt")};
}

// The model box (one pixel a tile) of the editor's screen, row by row.
std::string model_box(const Dump& screen) {
    std::string out;
    for (int y = 151; y < 199; ++y) out += screen.pixel_rows[static_cast<std::size_t>(y)].substr(554, 84) + "\n";
    return out;
}

// The rescue file loaded into a fresh editor.
void expect_loads_back_into(const std::string& rescued, const Reference& reference) {
    const auto loaded = run_headless("tilepad", "Lrescue-001.tpd{enter}{wait 1}{shot loaded.txt}Q", {.files = {{"rescue-001.tpd", rescued}}, .environment = {}});
    ASSERT_EQ(loaded.status, 0) << loaded.error_output;
    EXPECT_EQ(model_box(loaded.shot("loaded.txt")), model_box(reference.screen)) << "the rescued picture loads back differently";
}

class DisplayLost : public WindowTest {
protected:
    // Types `key` and then F12, and waits for the screenshot. A step takes one waiting key (a
    // key typed ahead of it is dropped), and a screenshot is taken at the first keyboard read
    // that finds every earlier key taken, a step's own for a step: the next key, typed once that
    // read is past, meets the editor's loop.
    void draw(const std::string& key) {
        ASSERT_TRUE(desktop.xdotool(*window, "key " + key + " F12")) << desktop.last_error();
        wait_for_screenshot();
    }
    // The next of tilepad's numbered screenshots, in the test's directory, where it runs.
    void wait_for_screenshot() {
        std::string number = std::to_string(++shots);
        number.insert(0, 3 - number.size(), '0');
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / ("tilepad-" + number + ".png")); }))
            << "no screenshot " << number;
    }
    int shots = 0;
};

TEST_F(DisplayLost, UnderTilepadStartedFromATerminalGivesTheTerminalBackAndKeepsThePicture) {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed (Debian package tmux)";
    const Reference reference = reference_drawing();
    // No QUILLWORK_DISPLAY: the text screen on the terminal, the graphics in the window.
    const std::string command = "stty -g > before; env DISPLAY=" + desktop.display() +
                                " XDG_STATE_HOME=" + shell_quoted(directory.path().string()) +
                                " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=" + shell_quoted(window_sanitizer_options()) + " " +
                                shell_quoted(program_path("tilepad")) +
                                "; echo $? > status; stty -g > settings && mv settings after; exec sleep 600";
    TmuxPane pane(command, 100, 30, directory.path());
    window = desktop.wait_for_window("tilepad");
    ASSERT_TRUE(window) << "no window for tilepad's graphics:\n" << pane.shown();
    for (const char* key : drawing_keys) draw(key);
    // One more, taken at a later read than the last key's step: the editor's loop, the step drawn.
    ASSERT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();
    wait_for_screenshot();

    desktop.end_server();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / "after"); })) << pane.shown();
    EXPECT_EQ(std::stoi(file_bytes(directory / "status")), 1);
    EXPECT_EQ(file_bytes(directory / "after"), file_bytes(directory / "before")) << "stty -g changed";
    EXPECT_TRUE(pane.cursor().visible) << "the cursor is still hidden";
    const std::string shown = pane.flat();
    EXPECT_NE(shown.find("tilepad: the display " + desktop.display() + " is lost"), std::string::npos) << pane.shown();
    EXPECT_NE(shown.find("the picture is kept in " + (directory / "rescue-001.tpd").string()), std::string::npos) << pane.shown();

    ASSERT_TRUE(std::filesystem::exists(directory / "rescue-001.tpd"));
    const std::string rescued = file_bytes(directory / "rescue-001.tpd");
    EXPECT_EQ(rescued, reference.picture_file) << "the rescue file is not the picture file a save writes";
    expect_loads_back_into(rescued, reference);
}

// In a window the desktop is told of the rescue too: the session bus outlives the X server.
TEST_F(DisplayLost, UnderTilepadInTheWindowKeepsThePictureAndNotifiesTheDesktop) {
    NotificationService notifications(directory.path());
    if (!notifications.available()) GTEST_SKIP() << notifications.why_not();
    auto program = start("tilepad", "tilepad", {{"DBUS_SESSION_BUS_ADDRESS", notifications.address()}});
    ASSERT_TRUE(window) << program->error_output();
    draw("Right");
    ASSERT_TRUE(desktop.xdotool(*window, "key F12")) << desktop.last_error();  // the step drawn, as above
    wait_for_screenshot();
    desktop.end_server();
    ASSERT_EQ(program->wait_for_exit(), 1) << program->error_output();
    const std::string rescue = (directory / "rescue-001.tpd").string();
    EXPECT_EQ(file_bytes(rescue), ",,, 1 , 164 , 100 ,");
    EXPECT_NE(program->error_output().find("; the picture is kept in " + rescue), std::string::npos) << program->error_output();
    EXPECT_TRUE(eventually([&] {
        return notifications.shown() == std::vector<std::string>{"tilepad\ttilepad: unsaved work kept\tThe picture is kept in " + rescue};
    })) << ::testing::PrintToString(notifications.shown());
}

TEST_F(DisplayLost, UnderAProgramInTheWindowEndsItWithStatus1AndAMessage) {
    auto program = start("whirl640", "whirl640");
    ASSERT_TRUE(window) << program->error_output();
    ASSERT_TRUE(desktop.xdotool(*window, "key x")) << desktop.last_error();
    desktop.end_server();
    ASSERT_EQ(program->wait_for_exit(), 1) << program->error_output();
    const std::string said = program->error_output();
    EXPECT_EQ(said, "whirl640: the display " + desktop.display() + " is lost (its X connection broke)\n");
    for (const std::string& name : names_in(directory.path()))
        EXPECT_FALSE(name.starts_with("rescue")) << name << ": a rescue file for a program that keeps nothing";
}

}  // namespace
}  // namespace quillwork::testing
