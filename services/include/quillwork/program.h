// A program's life on the machine: start, normal end, and the one fatal-error report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

// Runs a program's main routine on a machine built from the QUILLWORK_* settings and returns
// the exit status: 0 normal end, 1 fatal error, 2 (scripted machine) key script ran out or
// could not be read. Each program's main is `return quillwork::run_program("name", routine);`.
// `quit_key` is the key text that ends the program from its main loop ("Q"), if it has one:
// closing the window presses it; without one, closing the window ends the program at once.
int run_program(std::string_view program_name, void (*main_routine)(), std::string_view quit_key = {});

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
// the X server ended): then `keep` is called with the name of a new file in the current
// directory, rescue-NNN.`extension`, to write it there through the file services, and the
// program ends with status 1 and a message saying where `what` ("the picture") is kept.
void keep_on_display_loss(std::string_view what, std::string_view extension,
                          std::function<void(const std::string& file_name)> keep);

// Runs `action`; a service error inside it is returned instead of ending the program, and any
// file the action opened is closed without being written.
std::optional<ServiceError> catch_service_error(const std::function<void()>& action);

}  // namespace quillwork
