// The file services on numbered channels: opening by the name as typed, items written as on
// the screen or in the quoted form, and items read by the reading rules of text files.
#include "quillwork/files.h"

#include "machine.h"
#include "pacing.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"

namespace quillwork {

namespace {

constexpr int ctrl_z = 26;
// Items are taken whole up to this length, far past anything a real file holds; a longer one is
// refused as out of memory (error 7) rather than cut, so a hostile file cannot exhaust memory.
constexpr std::size_t longest_item = 32767;
constexpr int out_of_memory = 7;

int channel_number(float channel) {
    const int number = whole_number(channel);
    if (number < 1 || number > channel_count) fail(52);
    return number;
}

TextFile& open_file(float channel) {
    auto& file = machine().channels[static_cast<std::size_t>(channel_number(channel))];
    if (!file) fail(52);
    return *file;
}

TextFile& file_for_writing(float channel) {
    TextFile& file = open_file(channel);
    if (file.mode() == FileMode::input) fail(54);
    machine().spend_on_file(cost::file_item);
    return file;
}

TextFile& file_for_reading(float channel) {
    TextFile& file = open_file(channel);
    if (file.mode() != FileMode::input) fail(54);
    return file;
}

bool at_data_end(int c) { return c == -1 || c == ctrl_z; }

void take_line_end(TextFile& file) {  // CR taken by the caller; a LF right after goes with it
    if (file.peek() == '\n') file.skip();
}

void skip_blanks(TextFile& file) {
    while (file.peek() == ' ') file.skip();
}

// After an item: blanks, then one comma (or a line end) is passed over.
void pass_separator(TextFile& file) {
    skip_blanks(file);
    const int c = file.peek();
    if (c == ',') {
        file.skip();
    } else if (c == '\r') {
        file.skip();
        take_line_end(file);
    }
}

void keep(std::string& item, int c) {
    if (item.size() == longest_item) fail(out_of_memory);
    item += static_cast<char>(c);
}

std::string read_item(float channel, bool number) {
    TextFile& file = file_for_reading(channel);
    machine().spend_on_file(cost::file_item);
    skip_blanks(file);
    if (at_data_end(file.peek())) fail(62);
    // Built in the file's own room, which grows once; the item returned is a copy of its exact
    // size, so a table of a million items keeps no spare room and long ones leave no litter.
    std::string& item = file.item_room();
    item.clear();

    if (file.peek() == '"') {
        file.skip();
        for (int c = file.peek(); !at_data_end(c) && c != '"'; c = file.peek()) {
            keep(item, c);
            file.skip();
        }
        if (file.peek() == '"') file.skip();
        pass_separator(file);
        return std::string(item);
    }

    const auto ends_item = [number](int c) {
        return at_data_end(c) || c == ',' || c == '\r' || (number && c == ' ');
    };
    for (int c = file.peek(); !ends_item(c); c = file.peek()) {
        keep(item, c);
        file.skip();
    }
    const int end = file.peek();
    if (end == ',') {
        file.skip();
    } else if (end == '\r') {
        file.skip();
        take_line_end(file);
    } else if (end == ' ') {
        pass_separator(file);
    }
    if (!number)
        while (!item.empty() && item.back() == ' ') item.pop_back();
    return std::string(item);
}

}  // namespace

void open_text_file(std::string_view name, FileMode mode, float channel) {
    Machine& m = machine();
    m.spend(cost::file_open);
    if (name.empty() || name.find('\0') != std::string_view::npos) fail(52);
    auto& slot = m.channels[static_cast<std::size_t>(channel_number(channel))];
    if (slot) fail(55);
    const auto given = mode == FileMode::input ? m.given_texts.find(std::string(name)) : m.given_texts.end();
    slot = given != m.given_texts.end() ? TextFile::open_given(given->second)
                                        : TextFile::open(m.host_path_of(name), mode, m.settings().file_fault);
    if (mode == FileMode::input) slot->count_while_open(m.files_open_for_reading);
}

void write_item(float channel, std::string_view text, LineEnd line_end) {
    TextFile& file = file_for_writing(channel);
    file.write(text);
    if (line_end == LineEnd::yes) file.write("\r\n");
}

void write_item(float channel, float number, LineEnd line_end) {
    write_item(channel, number_text(number), line_end);
}

void write_quoted_items(float channel, std::initializer_list<Item> items) {
    TextFile& file = file_for_writing(channel);
    std::string line;
    bool first = true;
    for (const Item& item : items) {
        if (!first) line += ',';
        first = false;
        if (const auto* text = std::get_if<std::string>(&item))
            line += '"' + *text + '"';
        else
            line += number_digits(std::get<float>(item));
    }
    file.write(line + "\r\n");
}

std::string read_item_text(float channel) { return read_item(channel, false); }

float read_item_number(float channel) { return number_from_text(read_item(channel, true)); }

bool end_of_file(float channel) { return at_data_end(file_for_reading(channel).peek()); }

bool end_of_data(float channel) {
    TextFile& file = file_for_reading(channel);
    return at_data_end(file.peek()) || file.only_blanks_left();
}

void name_document(std::string_view name) {
    Machine& m = machine();
    m.backend().name_document(m.host_path_of(name));
}

void close_file(float channel) {
    auto& slot = machine().channels[static_cast<std::size_t>(channel_number(channel))];
    if (!slot) return;  // closing a channel that is not open does nothing
    auto file = std::move(slot);
    file->commit();
}

}  // namespace quillwork
