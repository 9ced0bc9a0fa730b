// Word tints: groups of two nouns, each with a colour choice, typed in or loaded from a noun
// file, then shown flipping into coloured boxes with tones until a key ends the show, and
// offered for saving. Start-up, entering and loading happen on the text screen; the show and
// the save question on the 320×200 screen. A failed save asks for another name.
#include <algorithm>
#include <string>
#include <string_view>

#include "groups.h"
#include "noun_file.h"
#include "program_keys.h"
#include "quillwork/keyboard.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "quillwork/sound.h"
#include "show.h"

namespace wordtint {

namespace {

namespace qw = quillwork;
using qw::LineEnd;
using qw::QuestionMark;

constexpr std::string_view noun_file_ending = ".DAT";
constexpr float most_typed_groups = 100;

struct StartUpRow {
    float column;
    std::string_view text;  // empty: an empty row
};

constexpr StartUpRow start_up_rows[] = {
    {10, "**WORD TINTS**"},
    {1, ""},
    {1, WORDTINT_AUTHOR_NOTICE},
    {1, ""},
    {3, "THIS PROGRAM CHANGES THE"},
    {3, "COLOR OF THE NOUNS TO"},
    {1, ""},
    {2, "WHITE - GREEN - WHITE\\GREEN"},
    {1, ""},
    {1, ""},
};

bool is_yes(std::string_view answer) { return answer == "Y" || answer == "y"; }

std::string noun_file_name(std::string_view typed) { return std::string(typed) + std::string(noun_file_ending); }

void write_empty_row() { qw::write_text("", LineEnd::yes); }

void start_up() {
    qw::clear_screen();
    for (const StartUpRow& row : start_up_rows) {
        if (!row.text.empty()) qw::tab_to_column(row.column);
        qw::write_text(row.text, LineEnd::yes);
    }
}

// A noun is written to the noun file between double quotes as it stands, so one holding a
// double quote would shift every item after it on reading back: such a noun is asked again.
std::string read_noun(std::string_view prompt) {
    std::string noun = qw::read_line_text(prompt);
    while (noun.find('"') != std::string::npos) noun = qw::read_line_text(prompt);
    return noun;
}

float read_colour_choice() {
    write_empty_row();
    for (const std::string_view line : {"COLOR:", "1. WHITE", "2. GREEN", "3. BOTH"}) qw::write_text(line, LineEnd::yes);
    return qw::read_line_number("", QuestionMark::yes);
}

// Answers outside 1 to 3 are pulled in, but not made whole: 2.5 stays 2.5 and matches no
// choice in the show.
float clamped_choice(float choice) { return std::clamp(choice, 1.0f, 3.0f); }

// The last value of a flip's column counter: 8 pixels a character past the start, at most 320.
float flip_limit(const std::string& noun, float start) {
    return std::min(8 * static_cast<float>(noun.size()) + start, 320.0f);
}

void enter_groups() {
    do {
        qw::write_text("HOW MANY GROUPS OF TWO NOUNS", LineEnd::yes);
        group_count = qw::read_line_number("DO YOU WANT(AS MANY AS 100)", QuestionMark::yes);
    } while (group_count > most_typed_groups || group_count < 1);

    for (float i = 1; i <= group_count; ++i) {
        Group& group = group_to_fill(i);
        group.first_noun = read_noun("FIRST NOUN: ");
        group.first_choice = read_colour_choice();
        write_empty_row();
        write_empty_row();
        group.first_limit = flip_limit(group.first_noun, 70);
        group.first_choice = clamped_choice(group.first_choice);
        group.last_noun = read_noun("LAST NOUN: ");
        group.last_choice = clamped_choice(read_colour_choice());
        group.last_limit = flip_limit(group.last_noun, 110);
        qw::clear_screen();
    }

    qw::clear_screen();
    qw::move_cursor(15, 30);
    qw::write_text("PRESS ANY KEY TO END", LineEnd::yes);
    qw::pause(500);
    qw::clear_screen();
}

void load_groups() { read_noun_file(noun_file_name(qw::read_line_text("NAME: "))); }

// A save that fails (a missing directory, a full disk) leaves any old file as it was and asks
// for another name, so the groups are not lost; an empty name then gives up the save.
void save_groups() {
    std::string name = qw::read_line_text("NAME: ");
    while (const auto error = qw::catch_service_error([&] { write_noun_file(noun_file_name(name)); })) {
        qw::write_text(error->message(), LineEnd::yes);
        name = qw::read_line_text("NAME: ");
        if (name.empty()) return;
    }
}

void finish() {
    qw::set_screen_mode(1);
    qw::clear_screen();
    if (is_yes(qw::read_line_text("SAVE(Y/N)", QuestionMark::yes))) save_groups();
}

void run_word_tints() {
    start_up();
    if (is_yes(qw::read_line_text("OPEN FILE(Y/N)", QuestionMark::yes)))
        load_groups();
    else
        enter_groups();
    run_show();
    finish();
    qw::end_program();
}

}  // namespace

}  // namespace wordtint

int main(int argc, char** argv) {
    return quillwork::run_program(
        argc, argv,
        {.name = "wordtint",
         .main_routine = wordtint::run_word_tints,
         .summary = "Flips typed nouns pixel by pixel into coloured boxes with random tones on the\n"
                    "320x200 screen, paints a tiled backdrop, and loads and saves its noun groups.\n",
         .keys = program_keys});
}
