// The window's own keys as --help lists them: the display keys' table, read for the window.
#include "backend.h"
#include "display_keys.h"

namespace quillwork {

namespace {

// What each of the window's actions does, in --help's words, in the order --help lists them.
struct ActionWords {
    DisplayAction action;
    std::string_view does;
};

constexpr ActionWords window_words[] = {
    {DisplayAction::full_screen, "switches to full screen and back"},
    {DisplayAction::screenshot, "saves a screenshot, PROGRAM-NNN.png, in the working folder"},
    {DisplayAction::recording, "starts or stops a recording, PROGRAM-NNN.gif, in the working folder"},
    {DisplayAction::pause, "holds the program until the next key"},
};

}  // namespace

std::vector<WindowKeyHelp> window_key_help() {
    std::vector<WindowKeyHelp> rows;
    for (const ActionWords& words : window_words) {
        std::string keys;
        for (const DisplayKey& row : display_keys())
            if (row.action == words.action && (row.places & in_window) != 0)
                keys += (keys.empty() ? "" : ", ") + display_key_name(row);
        if (!keys.empty()) rows.push_back({std::move(keys), words.does});
    }
    return rows;
}

}  // namespace quillwork
