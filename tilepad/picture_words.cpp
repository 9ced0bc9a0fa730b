// The W key's action: which word (1 to 3), then the word itself, typed in its own field. A word
// is asked again until it has at most 8 characters and reads back from the picture file as it
// was typed: no comma, no blank at either end, no leading double quote.
#include <string>

#include "editor_state.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/screen.h"

namespace tilepad {

namespace {

constexpr std::size_t longest_word = 8;
// From column 45 to the end of the prompt line: the prompt and what was typed after it, and
// the message of a failed save or load, which reaches column 71.
constexpr std::string_view prompt_line_blanks = "                                   ";

float ask_which_word() {
    while (true) {
        quillwork::move_cursor(prompt_row, 45);
        const float which_word = quillwork::read_line_number("WHICH WORD: #", quillwork::QuestionMark::yes);
        quillwork::move_cursor(prompt_row, 45);
        quillwork::write_text(prompt_line_blanks);
        if (which_word >= 1 && which_word <= 3) return which_word;
    }
}

bool is_keepable(const std::string& word) { return word.size() <= longest_word && carried_word(word) == word; }

}  // namespace

void edit_word(EditorState& editor) {
    const int n = quillwork::whole_number(ask_which_word());  // 2.5 gives 2, 2.6 gives 3
    std::string& word = editor.picture_words[static_cast<std::size_t>(n)];
    const std::string before = word;
    do {
        quillwork::move_cursor(20 + n, 53);
        word = quillwork::read_line_text("");
    } while (!is_keepable(word));
    if (word != before) editor.unsaved = true;
}

std::string carried_word(std::string_view word) {
    std::string kept;
    for (const char c : word)
        if (c != ',' && c != '\r') kept += c;
    std::string_view carried = kept;
    while (!carried.empty() && (carried.front() == ' ' || carried.front() == '"')) carried.remove_prefix(1);
    while (!carried.empty() && carried.back() == ' ') carried.remove_suffix(1);
    return std::string(carried);
}

}  // namespace tilepad
