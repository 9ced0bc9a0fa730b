// A program's run on the machine: settings read once at start, the normal end, the one
// fatal-error report ("Error 53 occurred in tileview", "Hit any key to return to system"), and
// the rescue of unsaved work when the display is lost under the program or its window closed.
#include "quillwork/program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cstdio>

#include "backend.h"
#include "command_line.h"
#include "ending_signal.h"
#include "machine.h"
#include "numbered_file.h"
#include "paths.h"
#include "pictures_folder.h"
#include "program_ending.h"
#include "quillwork/screen.h"
#include "screen_ops.h"
#include "settings.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

// The report on the screen and standard error, and its wait for a key. Files are thrown away
// first, so that none stays half written however the wait ends.
void report_fatal_error(Machine& m, int number) {
    const std::string line = ServiceError{number}.message() + " in " + m.settings().program_name;
    std::fprintf(stderr, "%s\n", line.c_str());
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
    } catch (const EndedBySignal&) {  // the report is cut short: the run ends, then the signal ends the program
    }
}

// The rescue file written, or why not: the end of the message about the lost display.
std::string rescue_unsaved_work(Machine& m) {
    const Machine::Rescue& rescue = *m.rescue;
    auto file = create_numbered_file("rescue", rescue.extension, m.file_folder);
    if (!file) return rescue.what + " could not be kept: " + std::strerror(errno);
    std::fclose(file->file);  // the name is ours now; the file services write it whole
    const std::string name = m.name_host_file(file->name);  // opened by its path, whatever the folder's characters
    const auto error = catch_service_error([&] { rescue.keep(name); });
    if (error) return rescue.what + " could not be kept in " + file->name + ": " + error->message();
    std::error_code ignored;
    const std::string kept_in = std::filesystem::absolute(file->name, ignored).string();
    m.backend().work_kept(rescue.what, kept_in);
    return rescue.what + " is kept in " + kept_in;
}

}  // namespace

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
    } catch (const EndedBySignal&) {  // run_program then lets the signal end the program
        return end_run(m, ProgramEnding::signalled);
    } catch (const DisplayUnavailable&) {  // a graphics mode wanted a window that cannot open
        end_run(m, ProgramEnding::display_unavailable);
        throw;
    }
}

void end_for_lost_display(const std::string& why) {
    Machine& m = machine();
    m.lose_display();
    std::string message = m.settings().program_name + ": " + why;
    if (m.rescue) message += "; " + rescue_unsaved_work(m);
    end_run(m, ProgramEnding::display_lost);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(nullptr);
    std::_Exit(1);  // no destructor may reach for the display that is gone
}

void keep_work_of_closed_window() {
    if (!machine_is_current()) return;
    Machine& m = machine();
    if (!m.rescue || !m.rescue->unsaved || !m.rescue->unsaved()) return;
    const Machine::PaceHold hold(m);
    std::fprintf(stderr, "%s: the window was closed with unsaved work; %s\n", m.settings().program_name.c_str(),
                 rescue_unsaved_work(m).c_str());
}

void keep_unsaved_work(std::string_view what, std::string_view extension,
                       std::function<void(const std::string& file_name)> keep, std::function<bool()> unsaved) {
    machine().rescue = Machine::Rescue{std::string(what), std::string(extension), std::move(keep), std::move(unsaved)};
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

// The folder of a file given by a path with a folder in it; empty for a bare name, which is in
// the working folder already.
std::string folder_of_given(const std::string& host_file) {
    return host_file.find('/') == std::string::npos ? std::string() : directory_of(host_file);
}

int run_watched_machine(std::string_view program_name, void (*main_routine)(), std::string_view quit_key,
                        std::optional<std::string> host_file, bool pictures_folder,
                        std::optional<ProgramInfo::GivenText> given) {
    try {
        if (given && !given->refusal.empty()) throw StartFailure(given->refusal, 1);
        RunSettings settings = read_settings(program_name, quit_key);
        Machine m(backend_for(settings.display), std::move(settings.machine));
        if (given) {  // a link's text, in no folder: saves go where they would without it
            m.given_texts[given->name] = std::move(given->text);
            m.given_file_name = given->name;
            if (pictures_folder) m.file_folder = user_pictures_folder();
        } else if (host_file) {
            m.given_file_name = m.name_host_file(*host_file);
            m.file_folder = folder_of_given(*host_file);
        } else if (pictures_folder) {
            m.file_folder = user_pictures_folder();
        }
        MachineScope scope(m);
        return run_on(m, main_routine);
    } catch (const StartFailure& error) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program_name.size()), program_name.data(), error.what());
        return error.exit_status();
    } catch (const WindowClosed&) {  // closed while the error report put the display back
        return 1;
    }
}

// An ending signal noted at any point of the run ends it the usual way, and then the program,
// by the signal, once the machine and its back-end are gone.
int run_machine(std::string_view program_name, void (*main_routine)(), std::string_view quit_key,
                std::optional<std::string> host_file, bool pictures_folder,
                std::optional<ProgramInfo::GivenText> given = std::nullopt) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file grown past the size limit is error 61, not a crash
    int status = 0;
    {
        const EndingSignalWatch watch;
        status = run_watched_machine(program_name, main_routine, quit_key, std::move(host_file), pictures_folder,
                                     std::move(given));
    }
    EndingSignalWatch::end_by_noted_signal();
    return status;
}

}  // namespace

int run_program(int argc, char** argv, const ProgramInfo& program) {
    std::string output, errors;
    const CommandLine command_line = read_command_line(program, {argv + std::min(argc, 1), argv + argc}, output, errors);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fwrite(errors.data(), 1, errors.size(), stderr);
    if (command_line.exit_status) return *command_line.exit_status;
    std::optional<ProgramInfo::GivenText> given;
    if (command_line.host_file && program.given_text) given = program.given_text(*command_line.host_file);
    return run_machine(program.name, program.main_routine, program.quit_key, command_line.host_file,
                       command_line.pictures_folder, std::move(given));
}

int run_program(std::string_view program_name, void (*main_routine)(), std::string_view quit_key) {
    return run_machine(program_name, main_routine, quit_key, std::nullopt, false);
}

}  // namespace quillwork
