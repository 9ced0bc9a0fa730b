// The one list of the machine's QUILLWORK_* settings that every program's --help prints, a row
// a setting. A setting the machine gains gets its row here. QUILLWORK_FILE_FAULT is left out:
// it makes saves fail for the reliability tests and is no setting for a person.
#include <array>

#include "command_line.h"

namespace quillwork {

namespace {

constexpr std::array notes = {
    SettingNote{"QUILLWORK_DISPLAY", "window, terminal or headless (the scripted machine)"},
    SettingNote{"QUILLWORK_KEYS", "the key script of the scripted machine"},
    SettingNote{"QUILLWORK_SCREEN", "a file for the final screen (an image for a name.png)"},
    SettingNote{"QUILLWORK_TONES", "a file that logs every tone, FREQUENCY DURATION a line"},
    SettingNote{"QUILLWORK_RECORD", "a GIF file that records the scripted run's screen"},
    SettingNote{"QUILLWORK_RECORD_SCALE", "2, 3 or 4: recordings that many times larger"},
    SettingNote{"QUILLWORK_RECORD_RATE", "the frames a second of recordings at most, 1 to 100"},
    SettingNote{"QUILLWORK_SCALE", "sharp, whole or nearest: how the window scales"},
    SettingNote{"QUILLWORK_VOLUME", "the tones' loudness, 0 (mute) to 100"},
    SettingNote{"QUILLWORK_SPEED", "a multiplier of the clock: 2 twice as fast, 0 no pacing"},
    SettingNote{"QUILLWORK_TERMINAL_GRAPHICS", "sixel, kitty or cells: how a terminal shows graphics"},
    SettingNote{"QUILLWORK_STATS", "a file for the frames the window or the terminal showed"},
};

}  // namespace

std::span<const SettingNote> setting_notes() { return notes; }

}  // namespace quillwork
