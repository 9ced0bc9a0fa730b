// A program's life on the machine: start, normal end, and the one fatal-error report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

// A program as the machine runs it, and what its --help says of it.
struct ProgramInfo {
    std::string_view name = {};  // "tilepad": the window's title, "Error 53 occurred in tilepad", the manual page
    void (*main_routine)() = nullptr;
    // The key text that ends the program from its main loop ("Q"), if it has one: closing the
    // window presses it; without one, closing the window ends the program at once.
    std::string_view quit_key = {};
    std::string_view summary = {};  // --help: what the program does, whole lines ending in '\n'
    // --help: its keys table, "KEY<TAB>what it does" a line, as the build makes it from the
    // program's keys.tsv: `program_keys` of the generated program_keys.h. Empty: it reads no key.
    std::string_view keys = {};
    // The one argument the program takes, as --help names it ("PICTURE"), if it takes one: it
    // answers the program's first text line input as if typed there. Empty: no argument.
    std::string_view argument = {};
    // What the argument stands for when it is not a host path (tileview's picture link), if
    // the program reads such arguments: nullopt for a host path, else the text it gives, which
    // the file services then read by `name` as if a file held it (no file is made), or the plain
    // sentence that refuses it, which ends the program at once with status 1.
    struct GivenText {
        std::string name;
        std::string text;
        std::string refusal;
    };
    std::optional<GivenText> (*given_text)(const std::string& argument) = nullptr;
    // --help: what closing its window does besides ending it, whole lines ending in '\n', if
    // anything (tilepad keeps unsaved work).
    std::string_view window_close = {};
    int manual_section = 6;
};

// Runs a program on a machine built from the QUILLWORK_* settings and returns the exit
// status: 0 normal end, 1 fatal error, 2 (scripted machine) key script ran out or could not be
// read, or a wrong argument. --help and --version print their text and return 0 without
// starting the machine. Each program's main is
// `return quillwork::run_program(argc, argv, {.name = "tilepad", .main_routine = run_editor, ...});`.
int run_program(int argc, char** argv, const ProgramInfo& program);

// The same without a command line (the tests' probe programs): the machine starts at once.
int run_program(std::string_view program_name, void (*main_routine)(), std::string_view quit_key = {});

// What --version prints for `program_name`: "tilepad (quillwork) 0.1.0", the suite's version,
// and the copyright and licence lines under it, each ending with a line end. A tool beside the
// suite (tilepng) prints it too.
std::string version_text(std::string_view program_name);

// Closes all files, restores the start-up display mode if it was changed, ends with status 0.
[[noreturn]] void end_program();

// A service error: its number and the report's first words, "Error 53 occurred".
struct ServiceError {
    int number;
    std::string message() const;
};

// Ends the program with the report of a service error (the number is the error's).
[[noreturn]] void fail(int error_number);

// What the program would lose if its display went away under it (an ssh -X session dropping,
// the X server ended) or the user closed its window: then `keep` is called with the name of a
// new file rescue-NNN.`extension` beside the picture given on the command line (else in the
// pictures folder the program works in, else in the current directory), to write it there
// through the file services; standard error says where `what` ("the picture") is kept, and the
// window tells the desktop too. A lost display
// keeps it always and ends the program with status 1; a closed window keeps it when `unsaved`
// says there is something unsaved, and the program then ends as a close ends it.
void keep_unsaved_work(std::string_view what, std::string_view extension,
                       std::function<void(const std::string& file_name)> keep, std::function<bool()> unsaved);

// Runs `action`; a service error inside it is returned instead of ending the program, and any
// file the action opened is closed without being written.
std::optional<ServiceError> catch_service_error(const std::function<void()>& action);

}  // namespace quillwork
