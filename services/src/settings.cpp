// The table of the machine's settings and the readers of their values. A setting the machine
// gains gets its row here (its reader takes the value into RunSettings, where its consumer
// finds it); --help, the README's table and the manual pages' ENVIRONMENT are made from the
// table, and the tests' launchers clear every QUILLWORK_* variable, so nothing else lists it.
#include "settings.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "quillwork/shown_name.h"

namespace quillwork {

namespace {

// A QUILLWORK_* setting the machine cannot use; the message says which and what it takes.
[[noreturn]] void refuse(std::string_view name, const std::string& value, std::string_view refusal) {
    throw StartFailure(std::string(name) + "=" + shown_name(value) + " " + std::string(refusal), 1);
}

// A whole number from `low` to `high`, `fallback` when unset; any other text is refused with
// `refusal` after the setting as given.
int whole_number(std::string_view name, const std::string& text, int fallback, int low, int high, std::string_view refusal) {
    if (text.empty()) return fallback;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        refuse(name, text, refusal);
    return number;
}

void read_display(const std::string& value, RunSettings& settings) { settings.display.display = value; }  // backend_for checks it
void read_keys(const std::string& value, RunSettings& settings) { settings.display.key_script = value; }
void read_screen(const std::string& value, RunSettings& settings) { settings.machine.screen_dump_path = value; }
void read_tones(const std::string& value, RunSettings& settings) { settings.machine.tone_log_path = value; }
void read_record(const std::string& value, RunSettings& settings) { settings.display.record_path = value; }
void read_stats(const std::string& value, RunSettings& settings) { settings.display.stats_path = value; }

void read_record_scale(const std::string& value, RunSettings& settings) {
    settings.display.record_scale = whole_number("QUILLWORK_RECORD_SCALE", value, 1, 1, 4, "is not a scale; give 1, 2, 3 or 4");
}

// A GIF's delay is a whole 1/100 s, so no rate above 100 can be kept.
void read_record_rate(const std::string& value, RunSettings& settings) {
    settings.display.record_rate = whole_number("QUILLWORK_RECORD_RATE", value, 60, 1, 100,
                                                "is not a rate; give a whole number of frames a second from 1 to 100");
}

void read_scale(const std::string& value, RunSettings& settings) {
    if (value.empty() || value == "sharp")
        settings.display.scaling = Scaling::sharp;
    else if (value == "whole")
        settings.display.scaling = Scaling::whole;
    else if (value == "nearest")
        settings.display.scaling = Scaling::nearest;
    else
        refuse("QUILLWORK_SCALE", value, "is not a way of scaling; give sharp, whole or nearest");
}

void read_volume(const std::string& value, RunSettings& settings) {
    settings.display.volume_percent =
        whole_number("QUILLWORK_VOLUME", value, 100, 0, 100, "is not a volume; give a whole number from 0 (mute) to 100");
}

void read_speed(const std::string& value, RunSettings& settings) {
    if (value.empty()) {
        settings.machine.speed = 1.0;
        return;
    }
    char* end = nullptr;
    const double speed = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !(speed >= 0) || speed > 1e6)
        refuse("QUILLWORK_SPEED", value, "is not a speed; give a number such as 1, 2 or 0.5 (0: no pacing)");
    settings.machine.speed = speed;
}

void read_terminal_graphics(const std::string& value, RunSettings& settings) {
    if (!value.empty() && value != "sixel" && value != "kitty" && value != "cells")
        refuse("QUILLWORK_TERMINAL_GRAPHICS", value, "is not a way to show graphics; give sixel, kitty or cells");
    settings.display.terminal_graphics = value;
}

void read_file_fault(const std::string& value, RunSettings& settings) {
    const auto fault = parse_file_fault(value);
    if (!fault) refuse("QUILLWORK_FILE_FAULT", value, "is not a fault; give enospc@BYTES or stop@BYTES");
    settings.machine.file_fault = *fault;
}

constexpr Setting settings_table[] = {
    {"QUILLWORK_DISPLAY", "window, terminal or headless (the scripted machine)",
     "where the screens appear: `window` (every screen, the text screen too, in one window), `terminal` (every "
     "screen on the terminal the program was started from, the graphics screens in sixel or kitty graphics, or in "
     "character cells, as the terminal allows) or `headless` (the scripted machine of the tests: no window, no "
     "terminal, keys from `QUILLWORK_KEYS`)",
     "on a terminal, the text screen there and the graphics screens in a window where a display can be reached, else "
     "on the terminal too; not on a terminal, the window",
     every_backend, read_display},
    {"QUILLWORK_KEYS", "the key script of the scripted machine", "the key script of the scripted machine",
     "an empty script: the program ends with status 2 when it first wants a key", headless_use, read_keys},
    {"QUILLWORK_SCREEN", "a file for the final screen (an image for a name.png)",
     "a file to which the screen is written when the program ends, however it ends: an image for a name ending in "
     "`.png`, else the text form of every pixel and character",
     "no final screen is written", every_backend, read_screen},
    {"QUILLWORK_TONES", "a file that logs every tone, FREQUENCY DURATION a line",
     "a file that logs every tone, `FREQUENCY DURATION` a line", "no tone log", every_backend, read_tones},
    {"QUILLWORK_RECORD", "a GIF file that records the scripted run's screen",
     "a file to which the scripted machine records the run as an animated GIF: a frame each 1/60 s of the emulated "
     "clock in which the picture changed, its delay the time it stood (delays in 1/100 s that always sum to the time "
     "recorded); the key-script tokens `{record on}` and `{record off}` limit it to parts of the run",
     "no recording of the scripted run", headless_use, read_record},
    {"QUILLWORK_RECORD_SCALE", "2, 3 or 4: recordings that many times larger",
     "`2`, `3` or `4`: recordings (F9's too) that many GIF pixels a screen pixel across, rows doubled in the 640-wide "
     "modes for the 4:3 shape",
     "`1`, one GIF pixel a screen pixel", headless_use | window_use | terminal_use, read_record_scale},
    {"QUILLWORK_RECORD_RATE", "the frames a second of recordings at most, 1 to 100",
     "the frames a second of recordings (F9's too) at most, 1 to 100; 50 gives delays of whole 2/100 s, which web "
     "browsers play as they are (they show shorter ones as 1/10 s)",
     "`60`", headless_use | window_use | terminal_use, read_record_rate},
    {"QUILLWORK_SCALE", "sharp, whole or nearest: how the window scales",
     "how the window scales the picture: `sharp` (every pixel the same size, its edges crisp), `whole` (whole screen "
     "pixels only, with black bars around) or `nearest` (the plain stretch)",
     "`sharp`", window_use | terminal_use, read_scale},
    {"QUILLWORK_VOLUME", "the tones' loudness, 0 (mute) to 100", "the tones' loudness, 0 (mute) to 100", "`100`",
     window_use | terminal_use, read_volume},
    {"QUILLWORK_SPEED", "a multiplier of the clock: 2 twice as fast, 0 no pacing",
     "a multiplier of the machine's clock: 2 twice as fast, 0.5 half as fast, 0 as fast as the computer allows "
     "(tones are then not played)",
     "`1`, the usual pace", window_use | terminal_use | web_use, read_speed},
    {"QUILLWORK_TERMINAL_GRAPHICS", "sixel, kitty or cells: how a terminal shows graphics",
     "how a terminal shows the graphics screens: `sixel`, `kitty` or `cells`", "the terminal is asked at start",
     terminal_use, read_terminal_graphics},
    {"QUILLWORK_STATS", "a file for the frames the window or the terminal showed",
     "a file to which the window, the terminal or the page writes, at the end (for the window and the terminal also "
     "when SIGINT, SIGTERM or SIGHUP ends the program), the frames it presented (`frames`, "
     "`seconds`, `frames_per_second`; the terminal adds `bytes` and `terminal_graphics`)",
     "nothing is written", window_use | terminal_use | web_use, read_stats},
    {"QUILLWORK_FILE_FAULT", "", "a save made to fail at a chosen byte, for the reliability tests: `enospc@BYTES` or `stop@BYTES`",
     "saves fail only for real", every_backend, read_file_fault},
};

}  // namespace

std::span<const Setting> machine_settings() { return settings_table; }

RunSettings read_settings(std::string_view program_name, std::string_view quit_key) {
    RunSettings settings;
    settings.machine.program_name = std::string(program_name);
    settings.display.program_name = std::string(program_name);
    settings.display.quit_key = std::string(quit_key);
    for (const Setting& setting : settings_table) {
        const char* value = std::getenv(std::string(setting.name).c_str());
        setting.read(value != nullptr ? value : "", settings);
    }
    return settings;
}

std::string backend_names(unsigned used_by) {
    if ((used_by & every_backend) == every_backend) return "every back-end";
    constexpr std::pair<unsigned, std::string_view> names[] = {
        {headless_use, "headless"}, {window_use, "window"}, {terminal_use, "terminal"}, {web_use, "web"}};
    std::string text;
    for (const auto& [use, name] : names)
        if ((used_by & use) != 0) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

}  // namespace quillwork
