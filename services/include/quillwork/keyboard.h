// The keyboard: a polled key buffer and line input with echo.
#pragma once

#include <string>
#include <string_view>

namespace quillwork {

// The oldest waiting key, at once and without echo: "" when none is waiting, one byte for a
// key with a character code (Enter 13, Tab 9, Backspace 8, Esc 27), or NUL and the scan code
// for a key without one.
std::string read_key();

// The two-byte key text of an extended key: NUL followed by its scan code.
std::string extended_key(int scan_code);
inline constexpr int scan_up = 72, scan_down = 80, scan_left = 75, scan_right = 77;

enum class QuestionMark { no, yes };
enum class StayOnLine { no, yes };

// Line input: writes the prompt (and "? " with QuestionMark::yes), echoes the typing until
// Enter, then a line end unless StayOnLine::yes. Backspace deletes; other control and
// extended keys are ignored; at most 255 characters. A text answer loses its leading and
// trailing blanks unless typed between double quotes; a comma outside quotes is refused
// with "Redo from start" and the prompt again.
std::string read_line_text(std::string_view prompt, QuestionMark question = QuestionMark::no,
                           StayOnLine stay = StayOnLine::no);

// The same for a number: an empty answer is 0; anything that is not one number is refused
// with "Redo from start" and the prompt again.
float read_line_number(std::string_view prompt, QuestionMark question = QuestionMark::no,
                       StayOnLine stay = StayOnLine::no);

// True while a file was given from outside the program (named on the command line, or dropped
// on its window) and no text line input has taken it yet: its name answers the next one, as if
// typed there.
bool file_given();

// True when a file was dropped on the program's window since the last call: it is then given
// (file_given()). Always false where nothing can be dropped.
bool take_dropped_file();

}  // namespace quillwork
