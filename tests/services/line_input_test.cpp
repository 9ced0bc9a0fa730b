// Line input: the prompt, echo and Backspace, the answer's checks for a text and a number,
// and "Redo from start".
#include "machine_fixture.h"
#include "quillwork/keyboard.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// Types scripted answers into read_line_text and read_line_number and checks both the value
// returned and what is left on the screen. Each case starts a new machine, so row and redo_rows
// see only that case's prompts, echoes and refusals. A refused answer is asked for again within
// the same call, which is why those scripts hold a further line.
class LineInput : public MachineTest {
protected:
    std::string row(int r) {
        std::string text;
        // A cell holding 0 is read as a blank, so it is trimmed at the row's end like a space.
        for (int c = 1; c <= screen().columns; ++c) text += static_cast<char>(screen().character(r, c) ? screen().character(r, c) : ' ');
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // How many rows say "Redo from start".
    int redo_rows() {
        int redos = 0;
        for (int r = 1; r <= 25; ++r) redos += row(r) == "Redo from start";
        return redos;
    }
};

TEST_F(LineInput, TextAnswers) {
    // Quotes keep commas and outer spaces; without them outer spaces are dropped and a comma makes
    // the question come again. Backspace on an empty answer does nothing.
    const struct {
        const char* typed;
        const char* answer;
        int redos;
    } cases[] = {
        {"hello", "hello", 0},
        {"  two words  ", "two words", 0},
        {"", "", 0},
        {"\"  a, b \"", "  a, b ", 0},
        {"  \"quoted\"  ", "quoted", 0},
        {"\"open quote", "open quote", 0},
        {"a,b{enter}ok", "ok", 1},
        {"\"x\"y{enter}ok", "ok", 1},
        {"abc{bs}{bs}z", "az", 0},
        {"{bs}{bs}a", "a", 0},
        {"a{tab}{up}{esc}{f1}{code 1}{code 127}b", "ab", 0},
        {"\u00e9t\u00e9", "\x82t\x82", 0},
    };
    for (const auto& c : cases) {
        start(std::string(c.typed) + "{enter}");
        EXPECT_EQ(read_line_text("NAME: "), c.answer) << "typed: " << c.typed;
        EXPECT_EQ(redo_rows(), c.redos) << "typed: " << c.typed;
    }
}

TEST_F(LineInput, NumberAnswers) {
    // 7D1 is 7 times 10 to the first, 70. 1e39 is refused, being past a float's largest value of
    // about 3.4e38, and an empty answer counts as 0.
    const struct {
        const char* typed;
        float answer;
        int redos;
    } cases[] = {
        {"12", 12, 0},        {"", 0, 0},          {" -2.5 ", -2.5f, 0}, {"1e3", 1000, 0},   {"+.5", 0.5f, 0},
        {"7D1", 70, 0},       {"abc{enter}5", 5, 1}, {"1 2{enter}3", 3, 1}, {"1,2{enter}4", 4, 1}, {"1e39{enter}6", 6, 1},
        {"12x{enter}x{enter}8", 8, 2}, {"-{enter}9", 9, 1}, {".{enter}1", 1, 1},
    };
    for (const auto& c : cases) {
        start(std::string(c.typed) + "{enter}");
        EXPECT_EQ(read_line_number("COUNT"), c.answer) << "typed: " << c.typed;
        EXPECT_EQ(redo_rows(), c.redos) << "typed: " << c.typed;
    }
}

TEST_F(LineInput, PromptEchoAndTheRowsAfterIt) {
    start("ab{bs}c{enter}");
    move_cursor(16, 55);
    EXPECT_EQ(read_line_text("Save...Name: "), "ac");
    // Column 55 leaves 54 blanks before the prompt; the b is gone from the screen as well as from
    // the answer.
    EXPECT_EQ(row(16), std::string(54, ' ') + "Save...Name: ac");
    EXPECT_EQ(screen().cursor, (CellPosition{17, 1}));
    EXPECT_FALSE(screen().input_cursor) << "the input cursor is shown only while typing";

    start("2{enter}");
    move_cursor(16, 45);
    EXPECT_EQ(read_line_number("WHICH WORD: #", QuestionMark::yes), 2);
    EXPECT_EQ(row(16), std::string(44, ' ') + "WHICH WORD: #? 2");

    start("x{enter}");
    move_cursor(3, 3);
    EXPECT_EQ(read_line_text("", QuestionMark::no, StayOnLine::yes), "x");
    // One letter typed at column 3 leaves the cursor at column 4 of the same row.
    EXPECT_EQ(screen().cursor, (CellPosition{3, 4}));
}

TEST_F(LineInput, RedoFromStartComesOnANewRowAndThePromptAgain) {
    start("x{enter}7{enter}");
    move_cursor(5, 1);
    EXPECT_EQ(read_line_number("N", QuestionMark::yes), 7);
    EXPECT_EQ(row(5), "N? x");
    EXPECT_EQ(row(6), "Redo from start");
    EXPECT_EQ(row(7), "N? 7");
    EXPECT_EQ(screen().cursor, (CellPosition{8, 1}));
}

TEST_F(LineInput, AtMost255CharactersAreTaken) {
    start(std::string(300, 'k') + "{enter}");
    EXPECT_EQ(read_line_text(""), std::string(255, 'k'));
}

TEST_F(LineInput, TheInputCursorFollowsTheTyping) {
    start("ab{wait 1}");
    move_cursor(4, 10);
    // No Enter is scripted, so the read ends by the exception with the input cursor still shown:
    // column 10, plus 2 for the prompt and 2 for the letters, is 14.
    EXPECT_THROW(read_line_text("> "), ScriptExhausted);
    EXPECT_EQ(screen().input_cursor, (CellPosition{4, 14})) << "after the prompt and two letters";
}

}  // namespace
}  // namespace quillwork::testing
