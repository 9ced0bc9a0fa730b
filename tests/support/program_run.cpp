// Test support: a program run in the scripted machine and the reading of its dumps.
#include "program_run.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillwork::testing {

// The lead byte's high bits give the length, and 0x7F >> length masks them off to leave its share
// of the code. E2 96 88 has length 3 and mask 0x0F: 0x2, then 0x96, then 0x2588.
std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        // The second condition stops at the end of a text cut off inside a sequence; `i` then
        // steps past the end, which ends the outer loop as well.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += code;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Six bits go in each following byte and the rest in the lead: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// A tone is added only when both of its numbers were read, so reading ends at the first incomplete
// pair and drops it.
std::vector<Tone> parse_tones(const std::string& text) {
    std::vector<Tone> tones;
    std::istringstream in(text);
    Tone tone{};
    while (in >> tone.frequency >> tone.duration) tones.push_back(tone);
    return tones;
}

}  // namespace

// A coordinate outside the dump throws rather than reading past a row. A mode 0 dump has no pixel
// rows, so there every coordinate throws.
int Dump::pixel(int x, int y) const {
    if (y < 0 || y >= static_cast<int>(pixel_rows.size()) || x < 0 || x >= static_cast<int>(pixel_rows[y].size()))
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not in the dump");
    return pixel_rows[y][x] - '0';
}

// Counts in decoded characters, so a box-drawing character is one cell although it takes three
// bytes. A row outside the dump throws std::out_of_range, as does a column beyond the row's end; a
// length that runs over the end is cut short.
std::string Dump::text(int row, int column, int length) const {
    const std::u32string& line = text_rows.at(static_cast<std::size_t>(row - 1));
    return encode_utf8(std::u32string_view(line).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length)));
}

std::string Dump::row_text(int row) const { return encode_utf8(text_rows.at(static_cast<std::size_t>(row - 1))); }

// With the default size and offset, a tile at (8, 8) is read from x 9 to 11 and y 9 to 11, leaving
// out its top and left edge.
std::string Dump::pattern(int x, int y, int size, int offset) const {
    std::string out;
    for (int dy = 0; dy < size; ++dy) {
        if (dy) out += '/';
        for (int dx = 0; dx < size; ++dx) out += pixel(x + offset + dx, y + offset + dy) ? '#' : '.';
    }
    return out;
}

// Splits the text into lines first, then takes them strictly in order: three headers, the pixel
// rows if there are any, the text rows. The lines are views into `text`, and what the dump keeps
// is copied out of them.
Dump parse_dump(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A dump cut off in the middle of a line is caught here instead of passing as a shorter
        // row.
        if (end == std::string_view::npos) throw std::runtime_error("dump: the last line has no line end");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    std::size_t at = 0;
    // Hands out the lines one by one; `what` only names the missing part in the error.
    const auto next = [&](std::string_view what) {
        if (at >= lines.size()) throw std::runtime_error("dump: ends before " + std::string(what));
        return lines[at++];
    };
    Dump dump;
    // Checks the line's leading word and returns a stream over what follows it, from which the
    // caller takes the numbers: "size 640 200" leaves "640 200" for width and height.
    const auto header = [&](std::string_view word) {
        const std::string_view line = next(word);
        if (!line.starts_with(word)) throw std::runtime_error("dump: expected '" + std::string(word) + "', found '" + std::string(line) + "'");
        std::istringstream in{std::string(line.substr(word.size()))};
        return in;
    };
    header("mode ") >> dump.mode;
    header("size ") >> dump.width >> dump.height;
    header("cursor ") >> dump.cursor_row >> dump.cursor_column;
    // In mode 0 the "text" line follows the headers directly.
    if (dump.mode != 0) {
        if (next("pixels") != "pixels") throw std::runtime_error("dump: expected 'pixels'");
        for (int y = 0; y < dump.height; ++y) {
            const std::string_view row = next("the pixel rows");
            if (static_cast<int>(row.size()) != dump.width) throw std::runtime_error("dump: a pixel row of the wrong width");
            dump.pixel_rows.emplace_back(row);
        }
    }
    if (next("text") != "text") throw std::runtime_error("dump: expected 'text'");
    for (int row = 0; row < 25; ++row) dump.text_rows.push_back(decode_utf8(next("the text rows")));
    // Any line left over means that the sizes and the rows disagree, so it is an error too.
    if (at != lines.size()) throw std::runtime_error("dump: lines after the text rows");
    return dump;
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream contents;
    // For an empty file this sets only the fail bit of `contents`, which is not consulted, so the
    // result is an empty string and no error.
    contents << in.rdbuf();
    return contents.str();
}

Dump read_dump(const std::filesystem::path& path) { return parse_dump(file_bytes(path)); }

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    // Lets a test place a file in a subfolder of its run's directory, as "sub/name".
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> names_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code missing;
    // With the error code, a directory that cannot be opened gives an empty range instead of an
    // exception. The names are sorted afterwards because the iteration order is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(directory, missing))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string RunResult::file(const std::string& name) const { return file_bytes(directory() / name); }

std::string program_path(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return std::string(QUILLWORK_PROGRAM_DIR) + "/" + std::string(name);
}

// Everything the program reads is written before it starts, and its dump and tones are read only
// after it has ended. The result shares ownership of the directory, so files can still be fetched
// through it or a copy of it.
RunResult run_headless(const std::string& program, std::string_view key_script, const RunOptions& options) {
    RunResult result;
    result.directory_ = std::make_shared<TemporaryDirectory>();
    const std::filesystem::path& dir = result.directory();
    write_bytes(dir / "keys.txt", key_script);
    // Written after the key script, so a file named keys.txt among the options replaces it.
    for (const auto& [name, bytes] : options.files) write_bytes(dir / name, bytes);

    Launch launch;
    launch.executable = program_path(program);
    launch.directory = dir;
    launch.arguments = options.arguments;
    launch.environment = {{"QUILLWORK_DISPLAY", "headless"}, {"QUILLWORK_KEYS", "keys.txt"},
                          {"QUILLWORK_SCREEN", options.screen_name}, {"QUILLWORK_TONES", "tones.txt"}};
    for (const auto& [name, value] : options.environment) launch.environment.emplace_back(name, value);
    ChildProcess child(launch);
    result.status = child.wait().code();
    result.error_output = child.error_output();
    result.output = child.output();
    // Without a dump, `screen` keeps mode -1, which lets a test tell a program that wrote none. A
    // .png screen is not in the text form, so it is left in the directory for the test to read.
    if (std::filesystem::exists(dir / options.screen_name) && !options.screen_name.ends_with(".png"))
        result.screen = read_dump(dir / options.screen_name);
    if (std::filesystem::exists(dir / "tones.txt")) result.tones = parse_tones(file_bytes(dir / "tones.txt"));
    return result;
}

int count_of(std::string_view text, std::string_view part) {
    int count = 0;
    // The search resumes one character after each match, so overlapping ones count: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace quillwork::testing
