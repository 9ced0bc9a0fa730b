// Sequential text files on numbered channels. A file opened for output replaces the old file
// only when it is closed successfully: a failed save leaves the old file as it was.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "quillwork/screen.h"

namespace quillwork {

enum class FileMode { input, output, append };

// Channels 1 to 15. Input needs an existing file (error 53); output creates or replaces;
// append continues an existing file (before a Ctrl-Z in its last 128 bytes) or creates one.
void open_text_file(std::string_view name, FileMode mode, float channel);

// Writes a text as its bytes, or a number as its number text (" 12 "); LineEnd::yes adds CR LF.
void write_item(float channel, std::string_view text, LineEnd line_end = LineEnd::no);
void write_item(float channel, float number, LineEnd line_end = LineEnd::no);

// The quoted form: texts between double quotes, numbers without blanks, commas between the
// items, CR LF after the last: "CAT","DOG",1,94
using Item = std::variant<std::string, float>;
void write_quoted_items(float channel, std::initializer_list<Item> items);

// Reads one item: blanks before it skipped; a double quote runs to the closing quote; else a
// text ends at a comma or CR (trailing blanks dropped), a number at a blank, comma or CR.
// End of the file before the item begins is error 62; an item past 32 767 bytes is error 7.
std::string read_item_text(float channel);
float read_item_number(float channel);

// True when no byte is left to read or the next byte is Ctrl-Z (26).
bool end_of_file(float channel);

// end_of_file, and also true when nothing but blanks, CR and LF is left before the end or a
// Ctrl-Z (what a text editor leaves at the end of a file). Takes nothing from the file.
bool end_of_data(float channel);

// Writes what is buffered and closes; an output file then replaces the old one.
void close_file(float channel);

// The file the program now shows or last saved, by the name it opened it with, for the display
// to name (a window's title).
void name_document(std::string_view name);

}  // namespace quillwork
