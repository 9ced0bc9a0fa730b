// The table of the machine's settings and the readers of their values. A setting the machine
// gains gets its row here (its reader takes the value into RunSettings, where its consumer
// finds it); --help, the README's table and the manual pages' ENVIRONMENT are made from the
// table, and the tests' launchers clear every QUILLWORK_* variable, so nothing else lists it.
// The back-ends a row names, and QUILLWORK_DISPLAY's choices, come from the back-ends' table
// (backend_descriptions.h).
#include "settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "quillwork/shown_name.h"

namespace quillwork {

namespace {

// A QUILLWORK_* setting the machine cannot use; the message says which and what it takes.
[[noreturn]] void refuse(std::string_view name, const std::string& value, std::string_view refusal) {
    throw StartFailure(std::string(name) + "=" + shown_name(value) + " " + std::string(refusal), 1);
}

// A number that is the whole text, as strtod reads it; NaN when the text is something else too.
#if defined(__EMSCRIPTEN__)
// In the browser strtod's own reading in JavaScript (web/c_number.js): the C library's works in
// 128-bit long doubles, whose arithmetic would be some 7 KB more of the module.
EM_JS(double, whole_text_number_js, (const char* text), { return quillworkCNumber(UTF8ToString(text)); });
double whole_text_number(const std::string& text) { return whole_text_number_js(text.c_str()); }
#else
double whole_text_number(const std::string& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    return end == text.c_str() || *end != '\0' ? NAN : number;
}
#endif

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

// The settings stored as given: each is checked where it is used (the display's name by
// backend_for, the key script as it is read, a file's path as the file is opened).
void store_display(const std::string& value, RunSettings& settings) { settings.display.display = value; }
void store_keys(const std::string& value, RunSettings& settings) { settings.display.key_script = value; }
void store_screen(const std::string& value, RunSettings& settings) { settings.machine.screen_dump_path = value; }
void store_tones(const std::string& value, RunSettings& settings) { settings.machine.tone_log_path = value; }
void store_record(const std::string& value, RunSettings& settings) { settings.display.record_path = value; }
void store_stats(const std::string& value, RunSettings& settings) { settings.display.stats_path = value; }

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
    const double speed = whole_text_number(value);
    if (!(speed >= 0) || speed > 1e6)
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

// The back-ends of this build as QUILLWORK_DISPLAY's line and entry name them, from their table:
// the ones a person looks at first, the scripted machine last, each as `named` writes it, in
// a sentence ("a, b or c").
template <typename Naming>
std::string display_choices(Naming named) {
    std::vector<std::string> names;
    for (const bool scripted : {false, true})
        for (const BackendDescription& backend : backend_descriptions)
            if (backend.build == this_build && backend.scripted == scripted) names.push_back(named(backend));
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

const std::string& display_help() {
    static const std::string help = display_choices([](const BackendDescription& backend) {
        return std::string(backend.name) + (backend.scripted ? " (the scripted machine)" : "");
    });
    return help;
}

[[maybe_unused]] const std::string& display_meaning() {  // for the documents only
    static const std::string meaning =
        "where the screens appear: " + display_choices([](const BackendDescription& backend) {
            return "`" + std::string(backend.name) + "` (" + std::string(backend.meaning) + ")";
        });
    return meaning;
}

// What the README and the manual pages say of a setting: the browser build makes no documents,
// and leaves the text (never made there) out of the module.
#if defined(__EMSCRIPTEN__)
#define FOR_DOCUMENTS(text) std::string_view()
#else
#define FOR_DOCUMENTS(text) std::string_view(text)
#endif

}  // namespace

std::span<const Setting> machine_settings() {
    static const Setting settings_table[] = {
        {"QUILLWORK_DISPLAY", display_help(), FOR_DOCUMENTS(display_meaning()),
         FOR_DOCUMENTS("on a terminal, the text screen there and the graphics screens in a window where a display can be reached, "
         "else on the terminal too; not on a terminal, the window"),
         every_backend, store_display},
        {"QUILLWORK_KEYS", "the key script of the scripted machine: a file, or a run link",
         FOR_DOCUMENTS("the key script of the scripted machine: the path of its file, or a run link that carries one "
         "(`https://…/PROGRAM.html#r1.…`, docs/links.md)"),
         FOR_DOCUMENTS("an empty script: the program ends with status 2 when it first wants a key"), backends_named({"headless"}),
         store_keys},
        {"QUILLWORK_SCREEN", "a file for the final screen (an image for a name.png)",
         FOR_DOCUMENTS("a file to which the screen is written when the program ends, however it ends: an image for a name ending in "
         "`.png`, else the text form of every pixel and character"),
         FOR_DOCUMENTS("no final screen is written"), every_backend, store_screen},
        {"QUILLWORK_TONES", "a file that logs every tone, FREQUENCY DURATION a line",
         FOR_DOCUMENTS("a file that logs every tone, `FREQUENCY DURATION` a line"), FOR_DOCUMENTS("no tone log"), every_backend, store_tones},
        {"QUILLWORK_RECORD", "a GIF file that records the scripted run's screen",
         FOR_DOCUMENTS("a file to which the scripted machine records the run as an animated GIF: a frame each 1/60 s of the emulated "
         "clock in which the picture changed, its delay the time it stood (delays in 1/100 s that always sum to the "
         "time recorded); the key-script tokens `{record on}` and `{record off}` limit it to parts of the run"),
         FOR_DOCUMENTS("no recording of the scripted run"), backends_named({"headless"}), store_record},
        {"QUILLWORK_RECORD_SCALE", "2, 3 or 4: recordings that many times larger",
         FOR_DOCUMENTS("`2`, `3` or `4`: recordings (F9's too) that many GIF pixels a screen pixel across, rows doubled in the "
         "640-wide modes for the 4:3 shape"),
         FOR_DOCUMENTS("`1`, one GIF pixel a screen pixel"), backends_named({"headless", "window", "terminal"}), read_record_scale},
        {"QUILLWORK_RECORD_RATE", "the frames a second of recordings at most, 1 to 100",
         FOR_DOCUMENTS("the frames a second of recordings (F9's too) at most, 1 to 100; 50 gives delays of whole 2/100 s, which web "
         "browsers play as they are (they show shorter ones as 1/10 s)"),
         FOR_DOCUMENTS("`60`"), backends_named({"headless", "window", "terminal"}), read_record_rate},
        {"QUILLWORK_SCALE", "sharp, whole or nearest: how the window scales",
         FOR_DOCUMENTS("how the window scales the picture: `sharp` (every pixel the same size, its edges crisp), `whole` (whole "
         "screen pixels only, with black bars around) or `nearest` (the plain stretch)"),
         FOR_DOCUMENTS("`sharp`"), backends_named({"window", "terminal"}), read_scale},
        {"QUILLWORK_VOLUME", "the tones' loudness, 0 (mute) to 100", FOR_DOCUMENTS("the tones' loudness, 0 (mute) to 100"), FOR_DOCUMENTS("`100`"),
         backends_named({"window", "terminal"}), read_volume},
        {"QUILLWORK_SPEED", "a multiplier of the clock: 2 twice as fast, 0 no pacing",
         FOR_DOCUMENTS("a multiplier of the machine's clock: 2 twice as fast, 0.5 half as fast, 0 as fast as the computer allows "
         "(tones are then not played)"),
         FOR_DOCUMENTS("`1`, the usual pace"), backends_named({"window", "terminal", "web"}), read_speed},
        {"QUILLWORK_TERMINAL_GRAPHICS", "sixel, kitty or cells: how a terminal shows graphics",
         FOR_DOCUMENTS("how a terminal shows the graphics screens: `sixel`, `kitty` or `cells`"), FOR_DOCUMENTS("the terminal is asked at start"),
         backends_named({"terminal"}), read_terminal_graphics},
        {"QUILLWORK_STATS", "a file for the frames the window or the terminal showed",
         FOR_DOCUMENTS("a file to which the window, the terminal or the page writes, at the end (for the window and the terminal "
         "also when SIGINT, SIGTERM or SIGHUP ends the program), the frames it presented (`frames`, `seconds`, "
         "`frames_per_second`; the terminal adds `bytes` and `terminal_graphics`)"),
         FOR_DOCUMENTS("nothing is written"), backends_named({"window", "terminal", "web"}), store_stats},
        {"QUILLWORK_FILE_FAULT", "",
         FOR_DOCUMENTS("a save made to fail at a chosen byte, for the reliability tests: `enospc@BYTES` or `stop@BYTES`"),
         FOR_DOCUMENTS("saves fail only for real"), every_backend, read_file_fault},
    };
    return settings_table;
}

RunSettings read_settings(std::string_view program_name, std::string_view quit_key) {
    RunSettings settings;
    settings.machine.program_name = std::string(program_name);
    settings.display.program_name = std::string(program_name);
    settings.display.quit_key = std::string(quit_key);
    for (const Setting& setting : machine_settings()) {
        const char* value = std::getenv(std::string(setting.name).c_str());
        setting.read(value != nullptr ? value : "", settings);
    }
    return settings;
}

}  // namespace quillwork
