// The noun file on channel 1, lines ended by CR LF: the count in number text (" 2.5 "), then
// "CAT","DOG",1,94,3,134 for each group. A noun holding a double quote goes without quotes,
// so that every line written reads back as the same six items.
#include "noun_file.h"

#include <string>

#include "groups.h"
#include "quillwork/files.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"

namespace wordtint {

namespace {

namespace qw = quillwork;

constexpr float channel = 1;
constexpr int out_of_memory = 7;

float read_number_item() { return qw::number_from_text(qw::read_item_text(channel)); }

// Nouns are kept whole up to the services' longest item; this bounds what all of them may hold
// together, so that a hostile file of long nouns cannot take the table past some 150 MB.
constexpr std::size_t most_noun_bytes = 64 * 1024 * 1024;

std::string read_noun(std::size_t& noun_bytes) {
    std::string noun = qw::read_item_text(channel);
    noun_bytes += noun.size();
    if (noun_bytes > most_noun_bytes) qw::fail(out_of_memory);
    return noun;
}

// A noun between double quotes, as the quoted form writes texts, unless it holds a double quote,
// which would end it early. Such a noun goes as it stands: typed nouns never hold one and a
// quoted item ends at its first, so it was read unquoted, and so holds no comma, no CR, no
// Ctrl-Z and no blank at either end and does not begin with a quote: unquoted, it reads back
// as the same noun. Every noun the program can hold has a form that carries it.
std::string noun_field(const std::string& noun) {
    if (noun.find('"') != std::string::npos) return noun;
    return '"' + noun + '"';
}

std::string group_line(const Group& group) {
    std::string line = noun_field(group.first_noun) + ',' + noun_field(group.last_noun);
    for (const float number : {group.first_choice, group.first_limit, group.last_choice, group.last_limit})
        line += ',' + qw::number_digits(number);
    return line;
}

}  // namespace

void read_noun_file(std::string_view file_name) {
    qw::open_text_file(file_name, qw::FileMode::input, channel);
    group_count = read_number_item();
    // The show and the save run to the count; a count past the limit would ask for more groups
    // than the machine sensibly holds or shows.
    if (qw::floor(group_count) > most_group_lines) qw::fail(out_of_memory);
    std::size_t noun_bytes = 0;
    for (float r = 1; !qw::end_of_file(channel); ++r) {
        if (r > most_group_lines) qw::fail(out_of_memory);
        Group& group = group_to_fill(r);
        group.first_noun = read_noun(noun_bytes);
        group.last_noun = read_noun(noun_bytes);
        group.first_choice = read_number_item();
        group.first_limit = read_number_item();
        group.last_choice = read_number_item();
        group.last_limit = read_number_item();
    }
    qw::close_file(channel);
}

void write_noun_file(std::string_view file_name) {
    qw::open_text_file(file_name, qw::FileMode::output, channel);
    qw::write_item(channel, group_count, qw::LineEnd::yes);
    for (float r = 1; r <= group_count; ++r) {
        const Group& group = group_at(r);
        qw::write_item(channel, group_line(group), qw::LineEnd::yes);
    }
    qw::close_file(channel);
}

}  // namespace wordtint
