// The noun file in the scripted machine: loading with its values as read, tables of any
// size, the refusals, a save that fails and asks again, and the round trip.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "wordtint_support.h"

namespace {

using quillwork::testing::Dump;
using quillwork::testing::RunOptions;
using quillwork::testing::run_headless;
using namespace wordtint::testing;

const std::string cat_and_dog = group_line("CAT", "DOG", "1,94,3,134");

RunOptions with_file(const std::string& name, const std::string& bytes) {
    RunOptions options;
    options.files.emplace_back(name, bytes);
    return options;
}

// The loading loop reads every group line, whatever the count says; the show and the save
// run to the count, a missing group showing and saving as empty nouns and zeros.
TEST(WordtintNounFile, LoadsEveryLineAndShowsAndSavesUpToTheCount) {
    const struct {
        std::string what;
        std::string file;
        std::size_t tones;
        std::string saved;
    } cases[] = {
        {"fewer lines than the count", " 2 \r\n" + cat_and_dog, 33 + 11, " 2 \r\n" + cat_and_dog + group_line("", "", "0,0,0,0")},
        {"more lines than the count", " 1 \r\n" + cat_and_dog + group_line("EMU", "OWL", "2,94,1,134") + group_line("A", "B", "1,78,2,118"),
         33, " 1 \r\n" + cat_and_dog},
        {"values kept as read", " 1 \r\n" + group_line("CAT", "DOG", "7,60,0.5,50"), 11, " 1 \r\n" + group_line("CAT", "DOG", "7,60,0.5,50")},
        {"items read as the file's reading rules say", " 1.5 \r\n  \"CAT\" , DOG ,1, 94 ,3,134\r\n", 33, " 1.5 \r\n" + cat_and_dog},
        {"no group at all", " 0 \r\n" + cat_and_dog, 0, " 0 \r\n"},
        {"a negative count", "-2 \r\n", 0, "-2 \r\n"},
    };
    for (const auto& c : cases) {
        const auto run = run_headless("wordtint", "y{enter}NOUNS{enter}" + whole_show + "Y{enter}SAVED{enter}",
                                      with_file("NOUNS.DAT", c.file));
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.error_output;
        EXPECT_EQ(run.tones, generator_tones(c.tones)) << c.what;
        EXPECT_EQ(run.file("SAVED.DAT"), c.saved) << c.what;
        EXPECT_EQ(run.screen.mode, 1) << c.what << ": the save question is on the 320×200 screen";
        EXPECT_EQ(run.screen.text(1, 1, 12), "SAVE(Y/N)? Y") << c.what;
    }
}

// A table past 100 groups is held whole and goes back out byte for byte.
TEST(WordtintNounFile, AFileOfMoreThanAHundredGroupsIsHeldWhole) {
    std::string file = " 150 \r\n";
    for (int i = 1; i <= 150; ++i) {
        const std::string first = "F" + std::to_string(i), last = "L" + std::to_string(i);
        file += group_line(first, last,
                           std::to_string(1 + i % 3) + "," + std::to_string(8 * first.size() + 70) + "," +
                               std::to_string(1 + (i + 1) % 3) + "," + std::to_string(8 * last.size() + 110));
    }
    const auto run =
        run_headless("wordtint", "Y{enter}BIG{enter}" + whole_show + "Y{enter}BACK{enter}", with_file("BIG.DAT", file));
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.tones, generator_tones(150 * tones_of_typed_group(3)));
    EXPECT_EQ(run.file("BACK.DAT"), file);
}

std::string group_lines(std::size_t count) {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) lines += group_line("", "", "0,0,0,0");
    return lines;
}

// A million groups are the most a noun file may need; past that it is refused as out of memory
// before the table takes the room. A key during the first group's flip ends an accepted show.
TEST(WordtintNounFile, AFileNeedingOverAMillionGroupsIsRefused) {
    const struct {
        std::string what;
        std::string file;
        bool refused;
    } cases[] = {
        {"a count of a million", " 1000000 \r\n" + cat_and_dog, false},
        {"a count over a million", " 1000001 \r\n" + cat_and_dog, true},
        {"a count too large for a number", " 1E+99 \r\n" + cat_and_dog, true},
        {"a million group lines", " 1 \r\n" + cat_and_dog + group_lines(999'999), false},
        {"over a million group lines", " 1 \r\n" + cat_and_dog + group_lines(1'000'000), true},
    };
    for (const auto& c : cases) {
        const auto run = run_headless("wordtint", "Y{enter}HUGE{enter}X{enter}N{enter}", with_file("HUGE.DAT", c.file));
        if (c.refused) {
            EXPECT_EQ(run.status, 1) << c.what;
            EXPECT_EQ(run.error_output, "Error 7 occurred in wordtint\n") << c.what;
            EXPECT_EQ(run.screen.text(14, 1, 16), "Error 7 occurred") << c.what;
            EXPECT_EQ(run.screen.text(15, 1, 31), "Hit any key to return to system") << c.what;
        } else {
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.error_output;
            EXPECT_EQ(run.tones, generator_tones(1)) << c.what << ": the key ends the show at the first flip";
        }
    }
}

// A count with no group lines gives groups whose flips have no step; the keyboard is still read
// after every tone, so a key ends the show at the next one, even for a million such groups.
TEST(WordtintNounFile, AKeyEndsAShowOfGroupsWithoutSteps) {
    for (const std::string count : {" 3 \r\n", " 1000000 \r\n"}) {
        const auto run = run_headless("wordtint", "Y{enter}EMPTY{enter}XN{enter}", with_file("EMPTY.DAT", count));
        ASSERT_EQ(run.status, 0) << count << ": " << run.error_output;
        EXPECT_EQ(run.tones, generator_tones(2)) << count << ": the key, pressed after the first tone, ends the show at the second";
        EXPECT_EQ(run.screen.text(1, 1, 12), "SAVE(Y/N)? N") << count;
    }
}

TEST(WordtintNounFile, AFileThatCannotBeReadEndsWithTheServicesReport) {
    const struct {
        std::string what;
        std::string file;
        std::string report;
    } cases[] = {
        {"no such file", "", "Error 53 occurred in wordtint\n"},
        {"a file that ends inside a group line", " 1 \r\n\"CAT\",\"DOG\",1,94\r\n", "Error 62 occurred in wordtint\n"},
    };
    for (const auto& c : cases) {
        RunOptions options;
        if (!c.file.empty()) options.files.emplace_back("NOUNS.DAT", c.file);
        const auto run = run_headless("wordtint", "Y{enter}NOUNS{enter}X", options);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.error_output, c.report) << c.what;
        EXPECT_TRUE(run.tones.empty()) << c.what;
    }
}

// A save into a place that cannot hold it reports the error on its own row and asks for a
// name again; the groups then go to the next name.
TEST(WordtintNounFile, AFailedSaveAsksAgainForAName) {
    const struct {
        std::string what;
        std::string name;
        std::string message;
    } cases[] = {
        {"a missing directory", "NOWHERE/PETS", "Error 76 occurred"},
        {"a path under a regular file", "PLAIN/PETS", "Error 76 occurred"},
    };
    for (const auto& c : cases) {
        const auto run = run_headless("wordtint",
                                      typed_groups("1", {{"CAT", "1", "DOG", "3"}}) + whole_show + "Y{enter}" + c.name +
                                          "{enter}PETS{enter}",
                                      with_file("PLAIN", "a plain file\r\n"));
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.error_output;
        EXPECT_EQ(run.file("PETS.DAT"), " 1 \r\n" + cat_and_dog) << c.what;
        EXPECT_EQ(run.file("PLAIN"), "a plain file\r\n") << c.what;
        const std::vector<std::string> rows = {"SAVE(Y/N)? Y", "NAME: " + c.name, c.message, "NAME: PETS", ""};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = 1 + static_cast<int>(i);
            EXPECT_EQ(run.screen.row_text(row), padded(rows[i], 40)) << c.what << ": row " << row;
        }
    }
}

// The file size limit makes the write itself fail part way: the old file of that name stays
// as it was, no temporary is left, and an empty name at the second question ends the program.
TEST(WordtintNounFile, AWriteThatFailsLeavesTheOldFileAndAnEmptyNameGivesUp) {
    const std::string old_file = " 1 \r\n" + group_line("OLD", "FILE", "1,94,1,142");
    RunOptions options = with_file("OLD.DAT", old_file);
    // 10 000 groups make a file of about 160 kB; the screen dump and the tone log stay small.
    options.files.emplace_back("NOUNS.DAT", " 10000 \r\n" + cat_and_dog);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 100 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const auto run = run_headless("wordtint", "Y{enter}NOUNS{enter}X" "Y{enter}OLD{enter}{enter}", options);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);

    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("OLD.DAT"), old_file);
    const std::vector<std::string> rows = {"SAVE(Y/N)? Y", "NAME: OLD", "Error 61 occurred", "NAME: ", ""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = 1 + static_cast<int>(i);
        EXPECT_EQ(run.screen.row_text(row), padded(rows[i], 40)) << "row " << row;
    }
    for (const auto& entry : std::filesystem::directory_iterator(run.directory())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "OLD.DAT" || name == "NOUNS.DAT" || name.ends_with(".txt")) << "left behind: " << name;
    }
}

// A noun read unquoted may hold a double quote; between quotes it would end early, so it is
// saved as it stands, and the saved file loads back into the same groups.
TEST(WordtintNounFile, ALoadedNounHoldingADoubleQuoteIsSavedSoItReadsBack) {
    const std::string file = " 2 \r\nA\"B,\"DOG\",1,94,3,134\r\n \"EMU\" , 12\" RULER ,1,94,3,222\r\n";
    const std::string saved = " 2 \r\nA\"B,\"DOG\",1,94,3,134\r\n\"EMU\",12\" RULER,1,94,3,222\r\n";
    const auto first = run_headless("wordtint", "Y{enter}NOUNS{enter}XY{enter}SAVED{enter}", with_file("NOUNS.DAT", file));
    ASSERT_EQ(first.status, 0) << first.error_output;
    ASSERT_EQ(first.file("SAVED.DAT"), saved);
    const auto again = run_headless("wordtint", "Y{enter}SAVED{enter}" + whole_show + "Y{enter}AGAIN{enter}",
                                    with_file("SAVED.DAT", saved));
    ASSERT_EQ(again.status, 0) << again.error_output;
    EXPECT_EQ(again.file("AGAIN.DAT"), saved);
    EXPECT_EQ(again.tones, generator_tones(33 + 44)) << "both groups shown whole";
}

TEST(WordtintNounFile, OnlyYesSaves) {
    const struct {
        std::string answer;
        bool saves;
    } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"", false}, {"YES", false}};
    for (const auto& c : cases) {
        const auto run =
            run_headless("wordtint", typed_groups("1", {{"CAT", "1", "DOG", "3"}}) + whole_show + c.answer + "{enter}PETS{enter}");
        EXPECT_EQ(run.status, 0) << "answer '" << c.answer << "': " << run.error_output;
        EXPECT_EQ(run.has_file("PETS.DAT"), c.saves) << "answer '" << c.answer << "'";
    }
}

// Entering, showing and saving, then loading that file back and showing it again, give the same
// screens, the same tones and the same file.
TEST(WordtintNounFile, EnteredGroupsLoadedBackShowTheSame) {
    const std::vector<TypedGroup> groups = {{"CAT", "1", "DOG", "3"}, {"ZEBRA", "3", "HORSE", "2"}, {"", "2", "OWL", "3"}};
    // Shots in the second group's first flip and in the third group's last flip.
    const std::string shots = "{wait 700}{shot second.txt}{wait 1000}{shot third.txt}" + whole_show;
    const auto entered = run_headless("wordtint", typed_groups("3", groups) + shots + "Y{enter}PETS{enter}");
    ASSERT_EQ(entered.status, 0) << entered.error_output;
    const std::string saved = entered.file("PETS.DAT");

    const auto loaded = run_headless("wordtint", "Y{enter}PETS{enter}" + shots + "Y{enter}AGAIN{enter}", with_file("PETS.DAT", saved));
    ASSERT_EQ(loaded.status, 0) << loaded.error_output;
    EXPECT_EQ(loaded.file("AGAIN.DAT"), saved);
    EXPECT_EQ(entered.tones, generator_tones(2 * tones_of_typed_group(3) + tones_of_typed_group(5)));
    EXPECT_EQ(loaded.tones, entered.tones);
    for (const std::string shot : {"second.txt", "third.txt"}) {
        const Dump first = entered.shot(shot), second = loaded.shot(shot);
        EXPECT_EQ(second.pixel_rows, first.pixel_rows) << shot;
        EXPECT_EQ(second.text_rows, first.text_rows) << shot;
    }
}

}  // namespace
