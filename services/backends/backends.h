// Choosing the back-end by the QUILLWORK_DISPLAY setting, from one table of named entries.
#pragma once

#include <stdexcept>
#include <string>

#include "machine.h"

namespace quillwork {

// A display that cannot be used here (no desktop for a window, say); the message says why.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the window scales the picture (QUILLWORK_SCALE): sharp, every machine pixel the same
// size with its edges blended into the next; whole, whole screen pixels only, letterboxed;
// nearest, the plain stretch to the 4:3 shape.
enum class Scaling { sharp, whole, nearest };

struct DisplaySettings {
    std::string display;     // QUILLWORK_DISPLAY: "headless", "window", "terminal" or empty
    std::string key_script;  // QUILLWORK_KEYS
    std::string program_name;
    std::string quit_key;    // the key that ends the program from its main loop, or empty
    std::string stats_path;  // QUILLWORK_STATS: where the frame count goes at the end, or empty
    std::string terminal_graphics;  // QUILLWORK_TERMINAL_GRAPHICS: "sixel", "kitty", "cells" or empty (ask)
    bool graphics_in_window = false;  // decided by backend_for: the terminal's graphics screens in a window
    std::string record_path; // QUILLWORK_RECORD: the scripted machine's recording, or empty
    int record_scale = 1;    // QUILLWORK_RECORD_SCALE: 1..4, for every recording
    int record_rate = 60;    // QUILLWORK_RECORD_RATE: frames a second at most, 1..100, for every recording
    Scaling scaling = Scaling::sharp;  // QUILLWORK_SCALE
    int volume_percent = 100;          // QUILLWORK_VOLUME: 0 (mute) to 100
};

// The factory of the chosen back-end, decided once, here: unset on a terminal, the terminal with
// its graphics screens in a window where a display can really be reached, else on the terminal
// too; unset elsewhere, the window. Throws DisplayUnavailable for an unknown name and when
// nothing here can show the graphics screens; the factory itself throws KeyScriptError or
// DisplayUnavailable when it cannot start.
BackendFactory backend_for(const DisplaySettings& settings);

// Why a window cannot open (`reason`), and every way that does work: for every message of that kind.
std::string no_window_message(const std::string& reason);

}  // namespace quillwork
