// The display's keys: what each does in each back-end, the modifiers each asks for, and the
// names the page shows.
#include <gtest/gtest.h>

#include <vector>

#include "shared/display_keys.h"

namespace quillwork {
namespace {

using Action = std::optional<DisplayAction>;

// Runs each key press through all four back-ends, since one key may belong to the display in one
// and to the program in another. An empty action means that the display leaves the key alone.
TEST(DisplayKeys, EachKeyActsWhereItsRowSays) {
    constexpr auto full = DisplayAction::full_screen, shot = DisplayAction::screenshot, record = DisplayAction::recording,
                   pause = DisplayAction::pause, leave = DisplayAction::leave_screen, repaint = DisplayAction::repaint;
    // After the key's name the flags stand for Alt, Ctrl and Meta, in that order, and those left
    // out are false. The rows also fix how strict the modifiers are: Alt+Enter still acts with
    // Ctrl held too, while Ctrl+M does nothing once Alt or Meta joins it, and takes the letter in
    // either case.
    const struct {
        const char* what;
        PressedKey pressed;
        Action window, terminal, pixel_terminal, page;
    } cases[] = {
        {"F11", {"F11"}, full, {}, {}, full},
        {"Alt+Enter", {"Enter", true}, full, {}, {}, full},
        {"Ctrl+Alt+Enter: Alt is held", {"Enter", true, true}, full, {}, {}, full},
        {"Enter alone is the program's", {"Enter"}, {}, {}, {}, {}},
        {"F12: the browser's own on the page", {"F12"}, shot, shot, shot, {}},
        {"F9: a key for the program where nothing records", {"F9"}, record, {}, record, {}},
        {"F10 is the program's", {"F10"}, {}, {}, {}, {}},
        {"Pause", {"Pause"}, pause, {}, {}, pause},
        {"Ctrl+M: in the window only a second Enter", {"m", false, true}, {}, {}, {}, leave},
        {"Ctrl+Shift+M", {"M", false, true}, {}, {}, {}, leave},
        {"Ctrl+Alt+M is AltGr's", {"m", true, true}, {}, {}, {}, {}},
        {"Ctrl+Meta+M is the system's", {"m", false, true, true}, {}, {}, {}, {}},
        {"M alone", {"m"}, {}, {}, {}, {}},
        {"Ctrl+L: the terminal's repaint, the program's key elsewhere", {"l", false, true}, {}, repaint, repaint, {}},
        {"L alone", {"l"}, {}, {}, {}, {}},
        {"a key without a name", {""}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_action(in_window, c.pressed), c.window) << c.what << " in the window";
        EXPECT_EQ(display_action(on_terminal, c.pressed), c.terminal) << c.what << " on a terminal of cells";
        EXPECT_EQ(display_action(on_pixel_terminal, c.pressed), c.pixel_terminal) << c.what << " on a terminal of pixels";
        EXPECT_EQ(display_action(on_page, c.pressed), c.page) << c.what << " on the page";
    }
}

// Compares the whole list, so the order of the rows counts as well as their names: a key added,
// removed or moved in display_keys must be changed here too. Letters are named as capitals, though
// a press may bring the small one.
TEST(DisplayKeys, AreNamedAsPrintedOnTheKeysWithTheirModifier) {
    std::vector<std::string> names;
    for (const DisplayKey& row : display_keys()) names.push_back(display_key_name(row));
    EXPECT_EQ(names, (std::vector<std::string>{"F11", "Alt+Enter", "Ctrl+M", "F12", "F9", "Pause", "Ctrl+L"}));
}

}  // namespace
}  // namespace quillwork
