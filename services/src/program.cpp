// A program's run on the machine: settings read once at start, the normal end, the one
// fatal-error report ("Error 53 occurred in tileview", "Hit any key to return to system"), and
// the way out when the display is lost under the program.
#include "quillwork/program.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "backend.h"
#include "command_line.h"
#include "machine.h"
#include "numbered_file.h"
#include "quillwork/screen.h"
#include "screen_ops.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

// A QUILLWORK_* setting the machine cannot use; the message says which and what it takes.
class SettingUnusable : public StartFailure {
public:
    explicit SettingUnusable(const std::string& message) : StartFailure(message, 1) {}
};

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// QUILLWORK_SPEED: a multiplier of the emulated clock, 0 for as fast as the host allows.
double speed_setting() {
    const std::string text = setting("QUILLWORK_SPEED");
    if (text.empty()) return 1.0;
    char* end = nullptr;
    const double speed = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(speed >= 0) || speed > 1e6)
        throw SettingUnusable("QUILLWORK_SPEED=" + text + " is not a speed; give a number such as 1, 2 or 0.5 (0: no pacing)");
    return speed;
}

// A whole-number setting from `low` to `high`, `fallback` when unset; any other text is refused
// with `refusal` after the setting as given.
int whole_number_setting(const char* name, int fallback, int low, int high, const std::string& refusal) {
    const std::string text = setting(name);
    if (text.empty()) return fallback;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        throw SettingUnusable(std::string(name) + "=" + text + " " + refusal);
    return number;
}

// QUILLWORK_RECORD_SCALE: the GIF pixels a screen pixel becomes across, 1 to 4.
int record_scale_setting() { return whole_number_setting("QUILLWORK_RECORD_SCALE", 1, 1, 4, "is not a scale; give 1, 2, 3 or 4"); }

// QUILLWORK_RECORD_RATE: a recording's frames a second at most, 1 to 100 (a GIF delay is a
// whole 1/100 s).
int record_rate_setting() {
    return whole_number_setting("QUILLWORK_RECORD_RATE", 60, 1, 100,
                                "is not a rate; give a whole number of frames a second from 1 to 100");
}

// QUILLWORK_SCALE: how the window scales the picture.
Scaling scaling_setting() {
    const std::string text = setting("QUILLWORK_SCALE");
    if (text.empty() || text == "sharp") return Scaling::sharp;
    if (text == "whole") return Scaling::whole;
    if (text == "nearest") return Scaling::nearest;
    throw SettingUnusable("QUILLWORK_SCALE=" + text + " is not a way of scaling; give sharp, whole or nearest");
}

// QUILLWORK_VOLUME: the tones' loudness, 0 (mute) to 100.
int volume_setting() {
    return whole_number_setting("QUILLWORK_VOLUME", 100, 0, 100, "is not a volume; give a whole number from 0 (mute) to 100");
}

// QUILLWORK_FILE_FAULT: a save made to fail at a chosen byte, for the reliability tests.
FileFault file_fault_setting() {
    const std::string text = setting("QUILLWORK_FILE_FAULT");
    const auto fault = parse_file_fault(text);
    if (!fault) throw SettingUnusable("QUILLWORK_FILE_FAULT=" + text + " is not a fault; give enospc@BYTES or stop@BYTES");
    return *fault;
}

// QUILLWORK_TERMINAL_GRAPHICS: how a terminal shows the graphics screens, instead of asking it.
std::string terminal_graphics_setting() {
    const std::string text = setting("QUILLWORK_TERMINAL_GRAPHICS");
    if (!text.empty() && text != "sixel" && text != "kitty" && text != "cells")
        throw SettingUnusable("QUILLWORK_TERMINAL_GRAPHICS=" + text + " is not a way to show graphics; give sixel, kitty or cells");
    return text;
}

// What each way of ending does on the machine before the back-end is told: the files kept
// (written out) or thrown away, the start-up display mode brought back or not, and the exit
// status. Every way writes the final dump and ends a recording first.
struct EndingSteps {
    ProgramEnding how;
    bool keep_files;
    bool restore_mode;
    int exit_status;
};

constexpr EndingSteps ending_steps[] = {
    {ProgramEnding::normal, true, true, 0},
    {ProgramEnding::closed, true, true, 0},  // the program ends as at its end
    {ProgramEnding::fatal_error, false, true, 1},
    {ProgramEnding::script_ran_out, false, false, 2},
    {ProgramEnding::display_lost, false, false, 1},
    {ProgramEnding::display_unavailable, false, false, 1},
};

// The one way a run ends: the steps of `how`, then the back-end's end with the last screen.
int end_run(Machine& m, ProgramEnding how) {
    const EndingSteps& steps = *std::find_if(std::begin(ending_steps), std::end(ending_steps),
                                             [how](const EndingSteps& row) { return row.how == how; });
    m.close_all_files(steps.keep_files);
    m.write_final_dump();
    const Screen last_screen = m.screen;
    if (steps.restore_mode) m.restore_startup_mode();
    m.backend().end(how, last_screen);
    return steps.exit_status;
}

// The report on the screen and standard error, and its wait for a key. Files are thrown away
// first, so that none stays half written however the wait ends.
void report_fatal_error(Machine& m, int number) {
    const std::string line = ServiceError{number}.message() + " in " + m.settings().program_name;
    std::cerr << line << std::endl;
    m.close_all_files(false);
    Screen& screen = m.screen;
    try {
        line_end(screen);
        write_text(line, LineEnd::no);
        line_end(screen);
        write_text("Hit any key to return to system", LineEnd::no);
        m.wait(500ms);  // a short pause, so keys hammered at the failing moment do not skip the report
        m.keys.clear();
        m.backend().discard_typed_keys();
        m.wait_key();
        line_end(screen);
    } catch (const ScriptExhausted&) {
    } catch (const WindowClosed&) {  // the window was closed during the wait
    } catch (const ProgramEnd&) {
    }
}

int run_on(Machine& m, void (*main_routine)()) {
    try {
        main_routine();
        end_program();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const WindowClosed&) {  // the user closed the window: the program ends as at its end
        return end_run(m, ProgramEnding::closed);
    } catch (const FatalError& error) {
        report_fatal_error(m, error.number);
        return end_run(m, ProgramEnding::fatal_error);
    } catch (const ScriptExhausted&) {
        return end_run(m, ProgramEnding::script_ran_out);
    } catch (const DisplayUnavailable&) {  // a graphics mode wanted a window that cannot open
        end_run(m, ProgramEnding::display_unavailable);
        throw;
    }
}

// The rescue file written, or why not: the end of the message about the lost display.
std::string rescue_unsaved_work(Machine& m) {
    const Machine::Rescue& rescue = *m.rescue;
    auto file = create_numbered_file("rescue", rescue.extension);
    if (!file) return rescue.what + " could not be kept: " + std::strerror(errno);
    std::fclose(file->file);  // the name is ours now; the file services write it whole
    const auto error = catch_service_error([&] { rescue.keep(file->name); });
    if (error) return rescue.what + " could not be kept in " + file->name + ": " + error->message();
    std::error_code ignored;
    return rescue.what + " is kept in " + std::filesystem::absolute(file->name, ignored).string();
}

}  // namespace

void end_for_lost_display(const std::string& why) {
    Machine& m = machine();
    m.lose_display();
    std::string message = m.settings().program_name + ": " + why;
    if (m.rescue) message += "; " + rescue_unsaved_work(m);
    end_run(m, ProgramEnding::display_lost);
    std::cerr << message << std::endl;
    std::fflush(nullptr);
    std::_Exit(1);  // no destructor may reach for the display that is gone
}

void keep_on_display_loss(std::string_view what, std::string_view extension,
                          std::function<void(const std::string& file_name)> keep) {
    machine().rescue = Machine::Rescue{std::string(what), std::string(extension), std::move(keep)};
}

std::string ServiceError::message() const { return "Error " + std::to_string(number) + " occurred"; }

void fail(int error_number) { throw FatalError{error_number}; }

void end_program() { throw ProgramEnd{end_run(machine(), ProgramEnding::normal)}; }

std::optional<ServiceError> catch_service_error(const std::function<void()>& action) {
    Machine& m = machine();
    std::array<bool, channel_count + 1> open_before{};
    for (std::size_t i = 0; i < m.channels.size(); ++i) open_before[i] = m.channels[i] != nullptr;
    try {
        action();
        return std::nullopt;
    } catch (const FatalError& error) {
        for (std::size_t i = 0; i < m.channels.size(); ++i)
            if (!open_before[i] && m.channels[i]) {
                const auto opened = std::move(m.channels[i]);
                opened->discard();
            }
        return ServiceError{error.number};
    }
}

namespace {

int run_machine(std::string_view program_name, void (*main_routine)(), std::string_view quit_key,
                std::optional<std::string> given_answer) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file grown past the size limit is error 61, not a crash
    try {
        MachineSettings settings;
        settings.program_name = std::string(program_name);
        settings.screen_dump_path = setting("QUILLWORK_SCREEN");
        settings.tone_log_path = setting("QUILLWORK_TONES");
        settings.speed = speed_setting();
        settings.file_fault = file_fault_setting();
        const DisplaySettings display{.display = setting("QUILLWORK_DISPLAY"),
                                      .key_script = setting("QUILLWORK_KEYS"),
                                      .program_name = settings.program_name,
                                      .quit_key = std::string(quit_key),
                                      .stats_path = setting("QUILLWORK_STATS"),
                                      .terminal_graphics = terminal_graphics_setting(),
                                      .record_path = setting("QUILLWORK_RECORD"),
                                      .record_scale = record_scale_setting(),
                                      .record_rate = record_rate_setting(),
                                      .scaling = scaling_setting(),
                                      .volume_percent = volume_setting()};
        Machine m(backend_for(display), std::move(settings));
        m.given_answer = std::move(given_answer);
        MachineScope scope(m);
        return run_on(m, main_routine);
    } catch (const StartFailure& error) {
        std::cerr << program_name << ": " << error.what() << std::endl;
        return error.exit_status();
    } catch (const WindowClosed&) {  // closed while the error report put the display back
        return 1;
    }
}

}  // namespace

int run_program(int argc, char** argv, const ProgramInfo& program) {
    const CommandLine command_line = read_command_line(program, {argv + std::min(argc, 1), argv + argc}, std::cout, std::cerr);
    if (command_line.exit_status) return *command_line.exit_status;
    return run_machine(program.name, program.main_routine, program.quit_key, command_line.answer);
}

int run_program(std::string_view program_name, void (*main_routine)(), std::string_view quit_key) {
    return run_machine(program_name, main_routine, quit_key, std::nullopt);
}

}  // namespace quillwork
