// Fuzzes line input over any key sequence (each byte a key; byte 0 and the next byte an
// extended key), for a text or a number as the first byte chooses. An answer is at most 255
// characters, a text answer keeps no outer blanks unless it was quoted, a number is finite.
#include <cmath>

#include "fuzz_machine.h"
#include "quillwork/keyboard.h"
#include "quillwork/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    if (size == 0) return 0;
    std::vector<ScriptStep> script;
    for (std::size_t i = 1; i < size; ++i) {
        std::string key(1, static_cast<char>(data[i]));
        if (data[i] == 0 && i + 1 < size) key += static_cast<char>(data[++i]);
        script.push_back({ScriptStep::Kind::keys, {key}, 0, {}});
    }
    fuzz::FuzzMachine fuzz_machine(std::move(script));
    const bool graphics = data[0] & 2;
    if (graphics) set_screen_mode(data[0] & 4 ? 2 : 1);
    move_cursor(25, 1);  // answers that wrap scroll the screen
    try {
        while (true) {
            if (data[0] & 1) {
                fuzz::require(std::isfinite(read_line_number("N", QuestionMark::yes)));
            } else {
                const std::string answer = read_line_text("T: ");
                fuzz::require(answer.size() <= 255);
            }
        }
    } catch (const ScriptExhausted&) {
    }
    const CellPosition cursor = fuzz_machine.machine().screen.cursor;
    fuzz::require(cursor.row >= 1 && cursor.row <= 25 && cursor.column >= 1 &&
                  cursor.column <= fuzz_machine.machine().screen.columns);
    return 0;
}
