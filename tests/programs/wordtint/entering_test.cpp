// Start-up and entering the groups in the scripted machine: the start-up rows, the count and
// colour answers, and nouns that are asked again.
#include <gtest/gtest.h>

#include "wordtint_support.h"

namespace {

using quillwork::testing::Dump;
using quillwork::testing::run_headless;
using namespace wordtint::testing;

TEST(WordtintEntering, StartUpRowsThenTheOpenFileQuestion) {
    const auto run = run_headless("wordtint", "");
    ASSERT_EQ(run.status, 2) << "the script ends at the first question";
    const Dump& screen = run.screen;
    EXPECT_EQ(screen.mode, 0);
    const std::vector<std::string> rows = {
        "         **WORD TINTS**",
        "",
        "BY ALDERIC J. WRENFIELD & CORWIN M. WRENFIELD",
        "",
        "  THIS PROGRAM CHANGES THE",
        "  COLOR OF THE NOUNS TO",
        "",
        " WHITE - GREEN - WHITE\\GREEN",
        "",
        "",
        "OPEN FILE(Y/N)? ",
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(screen.row_text(row), padded(rows[i], 80)) << "row " << row;
    }
    EXPECT_EQ(screen.cursor_row, 11);
    EXPECT_EQ(screen.cursor_column, 17);
}

TEST(WordtintEntering, OnlyYesOpensANounFile) {
    const struct {
        std::string answer;
        std::string next_prompt;
    } cases[] = {
        {"Y", "NAME: "},
        {"y", "NAME: "},
        {"N", "HOW MANY GROUPS OF TWO NOUNS"},
        {"", "HOW MANY GROUPS OF TWO NOUNS"},
        {"YES", "HOW MANY GROUPS OF TWO NOUNS"},
    };
    for (const auto& c : cases) {
        const auto run = run_headless("wordtint", c.answer + "{enter}");
        ASSERT_EQ(run.status, 2) << "answer '" << c.answer << "': " << run.error_output;
        EXPECT_EQ(run.screen.text(12, 1, static_cast<int>(c.next_prompt.size())), c.next_prompt)
            << "answer '" << c.answer << "'";
    }
}

// Counts outside 1 to 100 ask both rows again, with no message.
TEST(WordtintEntering, CountsOutsideOneToAHundredAreAskedAgain) {
    const std::vector<std::string> refused = {"0", "101", "100.5", "0.5", "-3"};
    std::string keys = "N{enter}";
    for (const std::string& count : refused) keys += count + "{enter}";
    const auto run = run_headless("wordtint", keys);
    ASSERT_EQ(run.status, 2) << run.error_output;
    int row = 12;
    for (const std::string& count : refused) {
        EXPECT_EQ(run.screen.row_text(row), padded("HOW MANY GROUPS OF TWO NOUNS", 80)) << "before " << count;
        EXPECT_EQ(run.screen.row_text(row + 1), padded("DO YOU WANT(AS MANY AS 100)? " + count, 80)) << "count " << count;
        row += 2;
    }
    EXPECT_EQ(run.screen.row_text(row), padded("HOW MANY GROUPS OF TWO NOUNS", 80));
    EXPECT_EQ(run.screen.row_text(row + 1), padded("DO YOU WANT(AS MANY AS 100)? ", 80));
}

TEST(WordtintEntering, AHundredGroupsAreAskedShownAndSaved) {
    std::vector<TypedGroup> groups(100, TypedGroup{"A", "1", "B", "2"});
    const auto run = run_headless("wordtint", typed_groups("100", groups) + whole_show + "Y{enter}HUNDRED{enter}");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.tones, generator_tones(100 * tones_of_typed_group(1)));
    std::string expected = " 100 \r\n";
    for (int i = 0; i < 100; ++i) expected += group_line("A", "B", "1,78,2,118");
    EXPECT_EQ(run.file("HUNDRED.DAT"), expected);
}

// 2.5 groups are two whole groups, asked, shown and saved; the count line keeps the fraction.
TEST(WordtintEntering, AFractionalCountGivesItsWholeGroupsAndIsSavedAsTyped) {
    const auto run = run_headless("wordtint", typed_groups("2.5", {{"CAT", "1", "DOG", "3"}, {"EMU", "2", "OWL", "1"}}) +
                                                  whole_show + "Y{enter}HALF{enter}");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.tones, generator_tones(2 * tones_of_typed_group(3)));
    EXPECT_EQ(run.file("HALF.DAT"), " 2.5 \r\n" + group_line("CAT", "DOG", "1,94,3,134") + group_line("EMU", "OWL", "2,94,1,134"));
}

// Colour answers are pulled into 1 to 3 but not made whole. The first group leaves the first
// ink at 1 (green); the second group's first noun shows what its answer makes of it.
TEST(WordtintEntering, ColourAnswersAreClampedNotRounded) {
    const struct {
        std::string answer;
        std::string saved;
        std::function<int(int x, int y)> letter_ink;
    } cases[] = {
        {"0", "1", [](int, int) { return 0; }},
        {"7", "3", [](int x, int y) { return ((y - 71) * 25 + (x - 71)) % 2; }},  // from ink 1: 0, 1, 0, ...
        {"2.5", "2.5", [](int, int) { return 1; }},  // no choice: the ink stays as the last flip left it
        {"", "1", [](int, int) { return 0; }},
    };
    for (const auto& c : cases) {
        // Group 1: A (9 steps a row) and an empty last noun (1 step a row): 110 polls. Group 2:
        // CAT's 275 steps; the second shot is at its last step's poll.
        const std::string keys = typed_groups("2", {{"A", "2", "", "1"}, {"CAT", c.answer, "", c.answer}}) +
                                 "{wait 110}{shot written.txt}{wait 274}{shot flipped.txt}" + whole_show +
                                 "Y{enter}INKS{enter}";
        const auto run = run_headless("wordtint", keys);
        ASSERT_EQ(run.status, 0) << "answer '" << c.answer << "': " << run.error_output;
        EXPECT_EQ(run.file("INKS.DAT"), " 2 \r\n" + group_line("A", "", "2,78,1,110") +
                                            group_line("CAT", "", c.saved + ",94," + c.saved + ",110"))
            << "answer '" << c.answer << "'";
        const Dump written = run.shot("written.txt");
        ASSERT_EQ(written.text(10, 10, 3), "CAT") << "the first shot is not at the second group";
        const int letters = expect_flipped(written, run.shot("flipped.txt"), first_flip_area(3), c.letter_ink,
                                           "CAT with answer '" + c.answer + "'", {{95, 81}});
        EXPECT_GT(letters, 30);
    }
}

// A noun is saved between double quotes as it stands; one holding a double quote would not
// read back, so it is asked again. A noun typed between quotes holds none and is taken.
TEST(WordtintEntering, ANounWithADoubleQuoteIsAskedAgain) {
    const std::string keys = "N{enter}1{enter}CA\"T{enter}\"CAT\"{enter}{shot colour.txt}1{enter}"
                             "DO\"G\"{enter}DOG{enter}{shot last.txt}3{enter}" +
                             whole_show + "Y{enter}QUOTE{enter}";
    const auto run = run_headless("wordtint", keys);
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("QUOTE.DAT"), " 1 \r\n" + group_line("CAT", "DOG", "1,94,3,134"));
    EXPECT_EQ(run.tones, generator_tones(tones_of_typed_group(3)));

    const Dump asked = run.shot("colour.txt");
    const std::vector<std::string> rows = {
        "HOW MANY GROUPS OF TWO NOUNS", "DO YOU WANT(AS MANY AS 100)? 1", "FIRST NOUN: CA\"T", "FIRST NOUN: \"CAT\"", "",
        "COLOR:", "1. WHITE", "2. GREEN", "3. BOTH", "? ",
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = 12 + static_cast<int>(i);
        EXPECT_EQ(asked.row_text(row), padded(rows[i], 80)) << "row " << row;
    }
    // At the last noun's colour question the rows have scrolled: the first colour answer, two
    // empty rows, the last noun asked twice, its colour rows.
    const Dump asked_last = run.shot("last.txt");
    const std::vector<std::string> last_rows = {
        "? 1", "", "", "LAST NOUN: DO\"G\"", "LAST NOUN: DOG", "", "COLOR:", "1. WHITE", "2. GREEN", "3. BOTH", "? ",
    };
    for (std::size_t i = 0; i < last_rows.size(); ++i) {
        const int row = 15 + static_cast<int>(i);
        EXPECT_EQ(asked_last.row_text(row), padded(last_rows[i], 80)) << "row " << row;
    }
}

}  // namespace
