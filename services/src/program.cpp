// A program's run on the machine: settings read once at start, the normal end, and the one
// fatal-error report ("Error 53 occurred in tileview", "Hit any key to return to system").
#include "quillwork/program.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "backends.h"
#include "command_line.h"
#include "headless/key_script.h"
#include "machine.h"
#include "quillwork/screen.h"
#include "screen_ops.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

// A QUILLWORK_* setting the machine cannot use; the message says which and what it takes.
class SettingUnusable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// QUILLWORK_RECORD_SCALE: the GIF pixels a screen pixel becomes across, 1 to 4.
int record_scale_setting() {
    const std::string text = setting("QUILLWORK_RECORD_SCALE");
    if (text.empty()) return 1;
    if (text.size() != 1 || text[0] < '1' || text[0] > '4')
        throw SettingUnusable("QUILLWORK_RECORD_SCALE=" + text + " is not a scale; give 1, 2, 3 or 4");
    return text[0] - '0';
}

// QUILLWORK_RECORD_RATE: a recording's frames a second at most, 1 to 100 (a GIF delay is a
// whole 1/100 s).
int record_rate_setting() {
    const std::string text = setting("QUILLWORK_RECORD_RATE");
    if (text.empty()) return 60;
    int rate = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
    if (error != std::errc() || end != text.data() + text.size() || rate < 1 || rate > 100)
        throw SettingUnusable("QUILLWORK_RECORD_RATE=" + text + " is not a rate; give a whole number of frames a second from 1 to 100");
    return rate;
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

int report_fatal_error(Machine& m, int number) {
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
    m.write_final_dump();
    m.restore_startup_mode();
    m.backend().finish();
    return 1;
}

// The normal end: files written, the final dump, the start-up mode back, the display given back.
void end_normally(Machine& m) {
    m.close_all_files(true);
    m.write_final_dump();
    m.restore_startup_mode();
    m.backend().hold_final_screen(m.screen);
    m.backend().finish();
}

int run_on(Machine& m, void (*main_routine)()) {
    try {
        main_routine();
        end_program();
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const WindowClosed&) {  // the user closed the window: the program ends as at its end
        end_normally(m);
        return 0;
    } catch (const FatalError& error) {
        return report_fatal_error(m, error.number);
    } catch (const ScriptExhausted&) {
        m.close_all_files(false);
        m.write_final_dump();
        m.backend().finish();
        return 2;
    } catch (const DisplayUnavailable&) {  // a graphics mode wanted a window that cannot open
        m.close_all_files(false);
        m.write_final_dump();
        m.backend().finish();
        throw;
    }
}

}  // namespace

std::string ServiceError::message() const { return "Error " + std::to_string(number) + " occurred"; }

void fail(int error_number) { throw FatalError{error_number}; }

void end_program() {
    end_normally(machine());
    throw ProgramEnd{0};
}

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
                                      .record_rate = record_rate_setting()};
        Machine m(backend_for(display), std::move(settings));
        m.given_answer = std::move(given_answer);
        MachineScope scope(m);
        return run_on(m, main_routine);
    } catch (const KeyScriptError& error) {
        std::cerr << program_name << ": " << error.what() << std::endl;
        return 2;
    } catch (const DisplayUnavailable& error) {
        std::cerr << program_name << ": " << error.what() << std::endl;
        return 1;
    } catch (const SettingUnusable& error) {
        std::cerr << program_name << ": " << error.what() << std::endl;
        return 1;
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
