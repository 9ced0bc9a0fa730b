// Running a program of the suite in the scripted machine from a test: a fresh directory, a
// key script, the final screen dump, the tone log and the exit status.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "child_process.h"

namespace quillwork::testing {

// A screen dump in its text form.
struct Dump {
    int mode = -1;
    int width = 0;   // pixels (mode 1, 2) or columns (mode 0)
    int height = 0;  // pixels or rows
    int cursor_row = 0;
    int cursor_column = 0;
    std::vector<std::string> pixel_rows;    // one character '0'..'3' per pixel; empty in mode 0
    std::vector<std::u32string> text_rows;  // 25 rows of characters

    int pixel(int x, int y) const;
    // `length` cells of a row from a column (both from 1), as UTF-8.
    std::string text(int row, int column, int length) const;
    std::string row_text(int row) const;
    // The 3×3 interior of the tile at (x, y) as "###/#.#/###" (# for a nonzero pixel).
    std::string pattern(int x, int y, int size = 3, int offset = 1) const;
};

// Parses a dump; throws std::runtime_error naming the first thing that is not as expected.
Dump parse_dump(std::string_view text);
Dump read_dump(const std::filesystem::path& path);

struct Tone {
    int frequency;
    int duration;
    bool operator==(const Tone&) const = default;
};

struct RunOptions {
    std::vector<std::pair<std::string, std::string>> files;        // placed in the run's directory first
    std::vector<std::pair<std::string, std::string>> environment;  // extra settings
    std::string screen_name = "screen.txt";                        // final dump, in the directory
    std::vector<std::string> arguments = {};                       // after the program's name
};

class RunResult {
public:
    int status = -1;
    std::string error_output;  // standard error
    std::string output;        // standard output
    Dump screen;               // the final dump (mode -1 when none was written)
    std::vector<Tone> tones;

    const std::filesystem::path& directory() const { return directory_->path(); }
    Dump shot(const std::string& name) const { return read_dump(directory() / name); }
    std::string file(const std::string& name) const;
    bool has_file(const std::string& name) const { return std::filesystem::exists(directory() / name); }

private:
    friend RunResult run_headless(const std::string&, std::string_view, const RunOptions&);
    std::shared_ptr<TemporaryDirectory> directory_;  // removed when the last copy goes
};

// The path of a program built beside the tests ("tilepad", "credits", ...); a path is kept as it is.
std::string program_path(std::string_view name);

// Runs the program with QUILLWORK_DISPLAY=headless in a fresh directory and waits for it
// (killed after 120 s, so a hung program fails its test instead of the whole run).
RunResult run_headless(const std::string& program, std::string_view key_script, const RunOptions& options = {});

// UTF-8 to characters and back (a broken sequence gives what its bits say; no checks).
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);

// Reads a whole file as bytes.
std::string file_bytes(const std::filesystem::path& path);

// Writes bytes to a file, replacing it; throws std::runtime_error when it cannot.
void write_bytes(const std::filesystem::path& path, std::string_view bytes);

// The names in a directory, sorted; none when it does not exist.
std::vector<std::string> names_in(const std::filesystem::path& directory);

// How many times `part` occurs in `text`.
int count_of(std::string_view text, std::string_view part);

}  // namespace quillwork::testing
