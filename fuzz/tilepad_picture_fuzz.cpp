// Fuzzes the editor's picture loader over any file: tilepad::load_picture on a fresh machine in
// mode 2, with the file's name typed at its prompt. The load reads to the end of the data or
// shows error 62 (the data ended where a field should begin) or 7 (a field past 32 767 bytes)
// on the prompt line, and no other error; it never leaves the file open, and the words it
// keeps stay within 32 767 bytes. Long
// words may scroll the screen, so a prompt line without an error says nothing more.
#include "editor_state.h"
#include "fuzz_machine.h"
#include "quillwork/screen.h"

namespace {

// The prompt line's text from column 55, as far as an error message reaches.
std::string prompt_message(const quillwork::Screen& screen) {
    std::string text;
    for (int column = 55; column < 55 + 17; ++column) text += static_cast<char>(screen.character(tilepad::prompt_row, column));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    const std::string path = fuzz::file_with(data, size);
    fuzz::FuzzMachine fuzz_machine(fuzz::typed_line(path));
    set_screen_mode(2);
    tilepad::EditorState editor;
    tilepad::load_picture(editor);

    const std::string message = prompt_message(fuzz_machine.machine().screen);
    fuzz::require(!message.starts_with("Error ") || message == "Error 62 occurred" || message == "Error 7 occurred ");
    for (const auto& channel : fuzz_machine.machine().channels) fuzz::require(channel == nullptr);
    for (const std::string& word : editor.picture_words) fuzz::require(word.size() <= 32767);
    return 0;
}
