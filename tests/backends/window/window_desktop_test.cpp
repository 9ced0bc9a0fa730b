// The window on a desktop: closing tilepad with changes unsaved keeps them in a rescue file,
// a window destroyed by another client ends the program as a close does, the title names the
// file shown or saved, a file dropped from outside is loaded or shown, and the window keeps
// to a pixel a pixel and to the desktop it opens on.
#include <gtest/gtest.h>

#include <fstream>

#include "background_program.h"
#include "notification_service.h"
#include "outside_client.h"
#include "program_run.h"
#include "window/window_memory.h"
#include "window_fixture.h"

namespace quillwork::testing {
namespace {

// Each test starts a program on the virtual desktop, sends it keys through xdotool and reads what
// it left: files, messages, its title and its exit status. The member window holds the window of
// the latest start, so a test asserts it before using *window.
class WindowDesktop : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in SetUp keeps the test's body from running, so the tests below need not ask for
        // the desktop again.
        if (!desktop.available()) GTEST_SKIP() << desktop.why_not();
    }

    // Starts a program with arguments in the test's folder and waits for a window of that title.
    // If none appears, window is left empty and the process is returned all the same, so that its
    // error output can be shown.
    std::unique_ptr<ChildProcess> start_with(const std::string& program, std::vector<std::string> arguments,
                                             const std::string& title, const Environment& extra = {}) {
        Launch launch = launch_in(program_path(program), window_environment(extra), directory.path());
        launch.arguments = std::move(arguments);
        auto started = std::make_unique<ChildProcess>(launch);
        window = desktop.wait_for_window(title);
        return started;
    }

    // Steps the cursor right, stamping a tile, and waits until the window shows it: a step
    // reads the keyboard once as it begins and drops a key waiting then, so the keys after it
    // are typed only once it is drawn. The screenshot that shows the program reading keys is
    // removed again.
    void step_right_drawn(const ChildProcess& program) {
        // Photographed before the key is sent, to have something to compare with.
        const VirtualDesktop::Picture before = presented_picture(program, "tilepad");
        std::filesystem::remove(directory / "tilepad-001.png");
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on to
        // its own next check.
        ASSERT_TRUE(desktop.xdotool(*window, "key Right")) << desktop.last_error();
        ASSERT_TRUE(eventually([&] {
            const VirtualDesktop::Picture now = desktop.photograph(*window);
            // A photograph without pixels does not count as a change, or a failed one would pass
            // for the drawn step.
            return !now.pixels.empty() && now.pixels != before.pixels;
        })) << "the step is not drawn";
    }

    // Goes by the prefix alone, so that a rescue under another number than the expected one shows
    // up as well.
    std::vector<std::string> rescue_files() const {
        std::vector<std::string> found;
        for (const std::string& name : names_in(directory.path()))
            if (name.starts_with("rescue-")) found.push_back(name);
        return found;
    }
};

// The text ahead of the first comma is the picture's title, here empty; after the third come three
// numbers a tile: which tile, x and y. ",,," is thus a picture without tiles.
const std::string one_tile = ",,, 1 , 164 , 100 ,";  // tool 1 stamped one step right of the start

// The path from an unsaved change through the close to the rescue, and back: the file is compared
// byte for byte, then loaded and saved again by a second run.
TEST_F(WindowDesktop, ClosingUnsavedTilepadKeepsARescueFileThatLoadsBack) {
    auto program = start("tilepad", "tilepad");
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key Right")) << desktop.last_error();
    screenshot(*program, "tilepad");  // the step is taken: the close comes after it
    desktop.ask_to_close(*window);
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    // Comparing the whole list also rules out a second rescue.
    ASSERT_EQ(rescue_files(), std::vector<std::string>{"rescue-001.tpd"}) << program->error_output();
    EXPECT_EQ(file_bytes(directory / "rescue-001.tpd"), one_tile);
    EXPECT_NE(program->error_output().find("the picture is kept in " + (directory / "rescue-001.tpd").string()), std::string::npos)
        << program->error_output();

    RunOptions options;
    options.files = {{"rescued", file_bytes(directory / "rescue-001.tpd")}};
    options.arguments = {"rescued"};
    // The keys are s, the name "again", Enter, and q to end; the argument has opened the rescued
    // copy before them.
    const auto loaded = run_headless("tilepad", "sagain{enter}q", options);
    ASSERT_EQ(loaded.status, 0) << loaded.error_output;
    EXPECT_EQ(loaded.file("again"), one_tile) << "the rescued picture loads back whole";
}

// Started with a picture from a file manager, the rescue lies beside it; a desktop
// notification names it, and the next start of tilepad names it again, once.
TEST_F(WindowDesktop, ARescueBesideTheOpenedPictureIsNotifiedAndNamedAtTheNextStart) {
    NotificationService notifications(directory.path());
    if (!notifications.available()) GTEST_SKIP() << notifications.why_not();
    // Passed to each tilepad of this test, so that its notifications go to the test's own bus and
    // not to the desktop of whoever runs the tests.
    const Environment bus = {{"DBUS_SESSION_BUS_ADDRESS", notifications.address()}};
    // A blank and a # in the folder's name, to see that the path is reported just as it is.
    const auto folder = directory / "my pics #2";
    // An empty picture, so that one step makes it equal to one_tile.
    write_bytes(folder / "house.tpd", ",,,");
    auto program = start_with("tilepad", {(folder / "house.tpd").string()}, "house.tpd - tilepad", bus);
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key Right")) << desktop.last_error();
    screenshot(*program, "tilepad");
    desktop.ask_to_close(*window);
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    const std::string rescue = (folder / "rescue-001.tpd").string();
    EXPECT_EQ(file_bytes(rescue), one_tile) << "beside the opened picture";
    EXPECT_EQ(rescue_files(), std::vector<std::string>{}) << "nothing in the working folder";
    EXPECT_NE(program->error_output().find("the picture is kept in " + rescue), std::string::npos) << program->error_output();
    // One line as the listener writes it: application, summary and body, with tabs between them.
    const std::string told = "tilepad\ttilepad: unsaved work kept\tThe picture is kept in " + rescue;
    // The listener is a process of its own and may write after tilepad has ended, so its log is
    // polled.
    EXPECT_TRUE(eventually([&] { return notifications.shown() == std::vector<std::string>{told}; }))
        << "the notifications shown: " << ::testing::PrintToString(notifications.shown());

    const std::string again = "the picture left unsaved last time is kept in " + rescue;
    // Two starts share one body: the search of the error output has to succeed in the first and
    // fail in the second, which is what comparing it with first says.
    for (const bool first : {true, false}) {
        auto next = start("tilepad", "tilepad", bus);
        ASSERT_TRUE(window);
        screenshot(*next, "tilepad");  // it has started and read its first key
        std::filesystem::remove(directory / "tilepad-001.png");
        ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
        ASSERT_EQ(next->wait_for_exit(), 0) << next->error_output();
        EXPECT_EQ(next->error_output().find("tilepad: " + again) != std::string::npos, first) << next->error_output();
    }
    // Two notifications in all, the rescue's and the first start's, so the second start sent none.
    EXPECT_EQ(notifications.shown(), (std::vector<std::string>{told, "tilepad\ttilepad: unsaved work kept\tThe picture left "
                                                                     "unsaved last time is kept in " + rescue}));
}

// What a desktop entry starts: the names typed are beside the picture it hands over, else in
// the user's pictures folder (user-dirs.dirs); a name with a folder keeps its meaning.
TEST_F(WindowDesktop, NamesTypedAreBesideTheOpenedPictureElseInThePicturesFolder) {
    const auto pictures = directory / "Bilder";
    std::filesystem::create_directories(pictures);
    // HOME is the test's folder, so "$HOME/Bilder" names the folder just made, and XDG_CONFIG_HOME
    // leads the program to this file in place of the user's.
    write_bytes(directory / "config" / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const Environment desktop_user = {{"HOME", directory.path().string()}, {"XDG_CONFIG_HOME", (directory / "config").string()}};
    const auto opened = directory / "my pics #2";
    write_bytes(opened / "house.tpd", ",,,");
    std::filesystem::create_directories(directory / "sub");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* title;
        std::filesystem::path folder;  // where a bare name is saved
    };
    // With the option, a picture handed over decides the folder, and the pictures folder serves
    // when there is none; without the option a bare name goes to the working folder.
    const Case cases[] = {{"a picture handed over", {"--pictures-folder", (opened / "house.tpd").string()}, "house.tpd - tilepad", opened},
                          {"no picture", {"--pictures-folder"}, "tilepad", pictures},
                          {"no option", {}, "tilepad", directory.path()}};
    for (const Case& c : cases) {
        auto program = start_with("tilepad", c.arguments, c.title, desktop_user);
        ASSERT_TRUE(window) << c.what;
        step_right_drawn(*program);
        ASSERT_TRUE(desktop.xdotool(*window, "key s a Return")) << desktop.last_error();
        // The title changes when the save is done, and only then are the next keys typed.
        ASSERT_TRUE(desktop.wait_for_window("a - tilepad")) << c.what << ": " << program->error_output();
        // "slash" is the key's name for xdotool; together the keys type sub/b, which lands under
        // the working folder in all three cases.
        ASSERT_TRUE(desktop.xdotool(*window, "key s s u b slash b Return")) << desktop.last_error();
        ASSERT_TRUE(desktop.wait_for_window("b - tilepad")) << c.what;
        ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
        ASSERT_EQ(program->wait_for_exit(), 0) << c.what << ": " << program->error_output();
        EXPECT_EQ(file_bytes(c.folder / "a"), one_tile) << c.what;
        EXPECT_EQ(file_bytes(directory / "sub" / "b"), one_tile) << c.what << ": relative to the working folder";
        // Removed so that the next case cannot pass on this one's file. The file a can stay, as
        // each case saves it in another folder.
        std::filesystem::remove(directory / "sub" / "b");
    }
    // The second case above has left a picture a in the pictures folder, which the viewer is now
    // given by its bare name.
    auto viewer = start_with("tileview", {"--pictures-folder"}, "tileview", desktop_user);
    ASSERT_TRUE(window);
    screenshot(*viewer, "tileview");
    ASSERT_TRUE(desktop.xdotool(*window, "key a Return")) << desktop.last_error();
    EXPECT_TRUE(desktop.wait_for_window("a - tileview")) << "the viewer shows the picture of the pictures folder";
    ASSERT_TRUE(desktop.xdotool(*window, "key x")) << desktop.last_error();
    EXPECT_EQ(viewer->wait_for_exit(), 0) << viewer->error_output();
}

// The counterpart of the rescue tests: each case ends tilepad in a way that must leave neither a
// rescue file nor a message about one.
TEST_F(WindowDesktop, NothingIsRescuedWithoutChangesNorWhenQEndsTilepad) {
    struct Case {
        const char* what;
        bool change;        // a step right stamps a tile, else Tab only switches the colour
        const char* then;   // typed once the step is drawn
        const char* saved;  // the file they save, waited for, or none
        bool close;         // the window closed, else Q
    };
    // then and saved belong together: saved is read only where then is set, and it must not be
    // null there, as a std::string is built from it.
    const Case cases[] = {{"closed unchanged", false, nullptr, nullptr, true},
                          {"closed after a save", true, "s a Return", "a", true},
                          {"Q with changes", true, nullptr, nullptr, false}};
    for (const Case& c : cases) {
        auto program = start("tilepad", "tilepad");
        ASSERT_TRUE(window) << c.what;
        if (c.change) {
            step_right_drawn(*program);
        } else {
            ASSERT_TRUE(desktop.xdotool(*window, "key Tab")) << desktop.last_error();
            // Waits until Tab has been taken, so that the close comes after it.
            screenshot(*program, "tilepad");
        }
        if (c.then) {
            ASSERT_TRUE(desktop.xdotool(*window, std::string("key ") + c.then)) << desktop.last_error();
            ASSERT_TRUE(desktop.wait_for_window(std::string(c.saved) + " - tilepad")) << c.what << ": the title names the save";
        }
        if (c.close)
            desktop.ask_to_close(*window);
        else
            ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
        ASSERT_EQ(program->wait_for_exit(), 0) << c.what << ": " << program->error_output();
        EXPECT_EQ(rescue_files(), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(program->error_output().find("kept in"), std::string::npos) << c.what << ": " << program->error_output();
    }
    // Left by the second case: the save holds the stamped tile, and closing afterwards did not
    // alter it.
    EXPECT_EQ(file_bytes(directory / "a"), one_tile) << "the save before the close";
}

// Only the end of the program is asked for, not its status.
TEST_F(WindowDesktop, AWindowDestroyedByAnotherClientEndsTheProgramAsACloseDoes) {
    write_bytes(directory / "house", one_tile);
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* title;
    };
    const Case cases[] = {{"tilepad", {}, "tilepad"}, {"tileview", {"house"}, "house - tileview"}, {"whirl640", {}, "whirl640"}};
    for (const Case& c : cases) {
        auto program = start_with(c.program, c.arguments, c.title);
        ASSERT_TRUE(window) << c.program;
        // The window goes by the hand of another connection, without the close request that
        // ask_to_close makes, so the program has to notice the loss itself.
        ASSERT_TRUE(destroy_window_from_outside(desktop.display(), *window));
        // An expectation, not an assertion, so that the remaining programs are tried after one has
        // failed.
        EXPECT_TRUE(program->wait_for_exit().has_value()) << c.program << " kept running without its window";
    }
}

TEST_F(WindowDesktop, TheTitleNamesTheFileShownOrLastSaved) {
    // Folder and name are both outside ASCII: the title has to show the file's name as the host
    // writes it, not in the PC's code page.
    write_bytes(directory / "Изображения" / "дом.tpd", one_tile);
    auto viewer = start_with("tileview", {(directory / "Изображения" / "дом.tpd").string()}, "дом.tpd - tileview");
    EXPECT_TRUE(window) << "the viewer's title names the file by its host name";
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key x")) << desktop.last_error();
    EXPECT_EQ(viewer->wait_for_exit(), 0) << viewer->error_output();

    auto editor = start("tilepad", "tilepad");
    ASSERT_TRUE(window);
    ASSERT_TRUE(desktop.xdotool(*window, "key s h o u s e Return")) << desktop.last_error();
    EXPECT_TRUE(desktop.wait_for_window("house - tilepad")) << "saved under that name";
    // Types д, under which no file was saved in this test, so that the load fails.
    ASSERT_TRUE(desktop.xdotool(*window, "key l Cyrillic_de Return")) << desktop.last_error();
    // Taken before the title is looked up, so that the failed load is over by then.
    screenshot(*editor, "tilepad");
    EXPECT_TRUE(desktop.find_window("house - tilepad")) << "a load that fails names nothing";
    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    EXPECT_EQ(editor->wait_for_exit(), 0) << editor->error_output();
}

TEST_F(WindowDesktop, AFileDroppedOnTilepadIsLoadedAsLWouldLoadIt) {
    const std::string dropped = (directory / "Изображения" / "дом.tpd").string();
    // A title and one tile of its own, by which the dropped picture can be told from what the test
    // adds.
    write_bytes(dropped, "HOUSE,,, 21 , 344 , 192 ,");
    auto program = start("tilepad", "tilepad");
    ASSERT_TRUE(window);
    // True only when the target has reported the finish, so a refused drop stops the test here.
    ASSERT_TRUE(drop_file_from_outside(desktop.display(), *window, dropped));
    ASSERT_TRUE(desktop.wait_for_window("дом.tpd - tilepad")) << "loaded, and named in the title";
    ASSERT_TRUE(desktop.xdotool(*window, "key Right")) << desktop.last_error();
    screenshot(*program, "tilepad");
    ASSERT_TRUE(desktop.xdotool(*window, "key s a Return")) << desktop.last_error();
    ASSERT_TRUE(desktop.wait_for_window("a - tilepad"));
    ASSERT_TRUE(desktop.xdotool(*window, "key q")) << desktop.last_error();
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    // The title is kept, and the tile stamped after the drop stands ahead of the loaded one.
    EXPECT_EQ(file_bytes(directory / "a"), "HOUSE,,, 1 , 164 , 100 , 21 , 344 , 192 ,") << "the dropped picture and the step";
}

TEST_F(WindowDesktop, AFileDroppedOnTileviewIsShownInPlaceOfThePicture) {
    // The tile at (8, 40) is this picture's mark, and the one at (344, 192) is the other's; the
    // checks at the end look at both points.
    write_bytes(directory / "first", "FIRST,,, 2 , 8 , 40 ,");
    const std::string dropped = (directory / "日本.tpd").string();
    write_bytes(dropped, "SECOND,,, 21 , 344 , 192 ,");
    // The variable names the file that read_dump reads once the program has ended.
    auto program = start_with("tileview", {"first"}, "first - tileview", {{"QUILLWORK_SCREEN", "final.txt"}});
    ASSERT_TRUE(window);
    ASSERT_TRUE(drop_file_from_outside(desktop.display(), *window, dropped));
    ASSERT_TRUE(desktop.wait_for_window("日本.tpd - tileview"));
    ASSERT_TRUE(desktop.xdotool(*window, "key x")) << desktop.last_error();
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();
    const Dump last = read_dump(directory / "final.txt");
    EXPECT_EQ(last.text(1, 53, 6), "SECOND");
    // Neither picture has a tile at (100, 100), so its pattern stands for the background: a point
    // equal to it is empty, one that differs is drawn on.
    EXPECT_EQ(last.pattern(8, 40), last.pattern(100, 100)) << "the first picture is gone";
    EXPECT_NE(last.pattern(344, 192), last.pattern(100, 100)) << "the dropped one is drawn";
    EXPECT_EQ(last.text(23, 45, 20), "PRESS ANY KEY TO END");
}

// A laptop's desktop, without a window manager.
class LaptopDesktop : public WindowTest {
protected:
    LaptopDesktop() : WindowTest(1366, 768) {}
    void SetUp() override {
        WindowTest::SetUp();
        if (!desktop.available()) GTEST_SKIP() << desktop.why_not();
    }
    // A resize reaches the window some time after the command returns, so the geometry is polled
    // until place and size all match. The window must have been found before.
    bool comes_to(const VirtualDesktop::Geometry& wanted) {
        return eventually([&] { return desktop.geometry(*window) == wanted; });
    }
};

TEST_F(LaptopDesktop, AWindowMadeSmallerThanAPixelAPixelGrowsBack) {
    auto program = start(QUILLWORK_BACKENDS_PROBE, "probe");
    ASSERT_TRUE(window);
    // Read before the first resize: growing back must not move the window, so both expectations
    // reuse this place.
    const VirtualDesktop::Geometry opened = desktop.geometry(*window);
    ASSERT_TRUE(desktop.xdotool(*window, "windowsize " + std::to_string(*window) + " 300 200")) << desktop.last_error();
    EXPECT_TRUE(comes_to({opened.x, opened.y, 640, 480}));
    // 900 is wide enough and stays, while 300 is below the least height and becomes 480.
    ASSERT_TRUE(desktop.xdotool(*window, "windowsize " + std::to_string(*window) + " 900 300")) << desktop.last_error();
    EXPECT_TRUE(comes_to({opened.x, opened.y, 900, 480})) << "each side on its own";
    desktop.ask_to_close(*window);
    EXPECT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

TEST_F(LaptopDesktop, ARememberedPlaceLargerThanTheDesktopOpensWhollyOnIt) {
    const auto state = directory / "quillwork";
    std::filesystem::create_directories(state);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the program starts and reads it.
    std::ofstream(state / "probe.window") << "size 1920 1200\nposition 300 200\nfull_screen 0\n";
    auto program = start(QUILLWORK_BACKENDS_PROBE, "probe");
    ASSERT_TRUE(window);
    // The width is cut to 1366 and the height to 768 - 48 = 720. A window that fills this room can
    // only stand at 0, 0, so the remembered 300, 200 is given up.
    EXPECT_TRUE(comes_to({0, 0, 1366, 720})) << "no larger than the desktop (less a title bar), moved onto it";
    desktop.ask_to_close(*window);
    EXPECT_EQ(program->wait_for_exit(), 0) << program->error_output();
}

// The same fitting without a window. The bounds passed are 48 rows for the title bar and a least
// size of 640×480. For the place that reaches too far, 1366 - 800 = 566 and 768 - 48 - 600 = 120
// are the furthest left and top at which 800×600 still fits; the small one grows to 640×480 and
// fits where it was.
TEST(WindowPlaceFitting, ARememberedPlaceIsFittedIntoTheDesktopItOpensOn) {
    const DesktopArea desktop{0, 0, 1366, 768};
    const struct {
        const char* what;
        WindowPlace remembered, fitted;
    } cases[] = {
        {"inside", {100, 50, 800, 600}, {100, 50, 800, 600}},
        {"larger than the desktop", {0, 0, 2560, 1440}, {0, 0, 1366, 720}},
        {"reaching past the right and bottom", {1000, 500, 800, 600}, {566, 120, 800, 600}},
        {"smaller than a pixel a pixel", {10, 10, 300, 200}, {10, 10, 640, 480}},
    };
    for (const auto& c : cases) {
        const WindowPlace got = fitted_into(c.remembered, desktop, 48, 640, 480);
        // Place and size are compared as one tuple, so a failure prints all four numbers along
        // with the case's name.
        EXPECT_EQ(std::tie(got.x, got.y, got.width, got.height), std::tie(c.fitted.x, c.fitted.y, c.fitted.width, c.fitted.height))
            << c.what;
    }
}

}  // namespace
}  // namespace quillwork::testing
