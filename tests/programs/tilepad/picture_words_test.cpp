// The W key: which word, then the word in its own field, asked again until the file can keep it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

// Scripted runs answer the two questions of the W key, and the outcome is read from the screen
// and, in all but the last test, from a file saved afterwards. Nothing is drawn in these runs, so
// that file is just three words with a comma after each, which shows both what was stored and in
// which place. The blank line below stands for the 36 columns from 45 to 80 that the prompt line
// takes up.
const std::string blank_prompt_line(36, ' ');

TEST(PictureWords, TheAnswerPicksTheWordRoundingHalvesToEven) {
    struct Case {
        std::string_view answer;
        int word;
    };
    // A half goes to the even neighbour, so 1.5 and 2.5 both pick word 2.
    for (const Case c : {Case{"1", 1}, Case{"2", 2}, Case{"3", 3}, Case{"1.4", 1}, Case{"1.5", 2}, Case{"2.5", 2},
                         Case{"2.6", 3}, Case{"3.0", 3}}) {
        const auto run = run_tilepad("w" + std::string(c.answer) + "{enter}FROG{enter}{shot typed.txt}" + save_as("words") + "q");
        ASSERT_EQ(run.status, 0) << c.answer << ": " << run.error_output;
        const Dump typed = run.shot("typed.txt");
        // Word n has its field in row 20 + n from column 53, right after the eight characters of
        // its label.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(typed.text(20 + n, 53, 4), n == c.word ? "FROG" : "    ") << "answer " << c.answer << ", row " << 20 + n;
        EXPECT_EQ(prompt_line(typed), blank_prompt_line) << c.answer;
        const std::string expected = c.word == 1 ? "FROG,,," : c.word == 2 ? ",FROG,," : ",,FROG,";
        EXPECT_EQ(run.file("words"), expected) << c.answer;
    }
}

TEST(PictureWords, ANumberOutsideOneToThreeAsksAgain) {
    // 3.1 would round to 3 and yet is refused, so the upper limit holds for the number before
    // rounding.
    for (const std::string_view answer : {"0", "4", "-1", "0.4", "3.1", ""}) {
        const auto run = run_tilepad("w" + std::string(answer) + "{enter}{shot asked_again.txt}2{enter}OWL{enter}" + save_as("words") + "q");
        ASSERT_EQ(run.status, 0) << "answer '" << answer << "': " << run.error_output;
        const Dump asked = run.shot("asked_again.txt");
        EXPECT_EQ(prompt_line(asked), "WHICH WORD: #? " + std::string(21, ' ')) << "answer '" << answer << "'";
        for (int row = 21; row <= 23; ++row) EXPECT_EQ(asked.text(row, 53, 3), "   ") << "no word was read";
        EXPECT_EQ(run.file("words"), ",OWL,,") << answer;
    }
}

// A word that is too long or that the file could not give back is asked again in its field;
// the word finally given is stored.
TEST(PictureWords, AWordIsAskedAgainUntilTheFileCanKeepIt) {
    struct Case {
        std::string_view typed;
        std::optional<std::string_view> stored;  // none: asked again
    };
    // Eight characters is the longest word taken. Quotes let a comma or outer blanks through the
    // input, but in the file a comma ends a word and outer blanks are lost, so those three are
    // refused for what they hold, not for their length. Inner blanks are fine, and QUOTED is
    // stored without its quotes.
    const Case cases[] = {
        {"ABCDEFGH", "ABCDEFGH"}, {"ABCDEFGHI", std::nullopt}, {"", ""},
        {"TWO WORDS", std::nullopt}, {"A B", "A B"}, {"\"A,B\"", std::nullopt},
        {"\" LEAD\"", std::nullopt}, {"\"TAIL \"", std::nullopt}, {"\"QUOTED\"", "QUOTED"},
    };
    for (const Case& c : cases) {
        for (int n = 1; n <= 3; ++n) {
            // After a stored word "OK" and Enter are keys of the command loop that do nothing.
            const auto run = run_tilepad(set_word(n, c.typed) + "{shot after.txt}" + "OK{enter}" + save_as("words") + "q");
            const std::string label = std::string(c.typed) + " as word " + std::to_string(n);
            ASSERT_EQ(run.status, 0) << label << ": " << run.error_output;
            const Dump after = run.shot("after.txt");
            std::string expected = ",,,";
            // Word n has n - 1 commas before it, so OK as word 2 gives ",OK,,".
            expected.insert(static_cast<std::size_t>(n - 1), c.stored ? *c.stored : "OK");
            EXPECT_EQ(run.file("words"), expected) << label;
            if (c.stored) continue;
            EXPECT_EQ(after.cursor_row, 20 + n) << label << " is asked again in its row";
            EXPECT_EQ(after.cursor_column, 53) << label;
            EXPECT_EQ(after.text(20 + n, 53, 2), std::string(c.typed.substr(0, 2))) << label << ": the typing stays on screen";
        }
    }
}

TEST(PictureWords, TheWordPromptBlanksAnErrorMessageOnItsLine) {
    // The message fills columns 55 to 71 while the question reaches only column 59, so without the
    // blanking the message's tail would stay on the line.
    const auto run = run_tilepad("lmissing{enter}{shot failed.txt}w1{enter}CAT{enter}{wait 1}");
    ASSERT_EQ(run.status, 2) << run.error_output;
    EXPECT_EQ(run.shot("failed.txt").text(16, 55, 17), "Error 53 occurred");
    EXPECT_EQ(prompt_line(run.screen), blank_prompt_line);
    EXPECT_EQ(run.screen.text(21, 53, 4), "CAT ");
}

}  // namespace
}  // namespace quillwork::testing
