// The show end to end in the scripted machine: the flips of each noun, the tones that pace
// them, and a key ending the show.
#include <gtest/gtest.h>

#include "wordtint_support.h"

namespace {

using quillwork::testing::Dump;
using quillwork::testing::run_headless;
using namespace wordtint::testing;

// The worked example: one group, CAT in white, DOG in both colours.
TEST(WordtintShow, FlipsCatWhiteAndDogInACheckerboardWithTheirTonesAndSavesTheGroup) {
    // 275 steps flip CAT (11 rows of 25), 275 flip DOG: the second shot is at the last step's
    // poll, with every pixel but (135, 105) flipped.
    const std::string keys = typed_groups("1", {{"CAT", "1", "DOG", "3"}}) +
                             "{shot written.txt}{wait 549}{shot flipped.txt}" + whole_show + "Y{enter}PETS{enter}";
    const auto run = run_headless("wordtint", keys);
    ASSERT_EQ(run.status, 0) << run.error_output;

    EXPECT_EQ(run.tones, generator_tones(11 + 22));
    EXPECT_EQ(run.file("PETS.DAT"), " 1 \r\n\"CAT\",\"DOG\",1,94,3,134\r\n");

    const Dump written = run.shot("written.txt");
    const Dump flipped = run.shot("flipped.txt");
    EXPECT_EQ(written.mode, 1);
    EXPECT_EQ(written.text(10, 10, 3), "CAT");
    EXPECT_EQ(written.text(13, 15, 3), "DOG");
    const int cat_letters = expect_flipped(written, flipped, first_flip_area(3), [](int, int) { return 0; }, "CAT in white");
    // Each row of DOG has 25 steps, an odd number, so the alternating ink shifts by one a row.
    const auto checkerboard = [](int x, int y) { return ((y - 95) * 25 + (x - 111) + 1) % 2; };
    const int dog_letters = expect_flipped(written, flipped, last_flip_area(3), checkerboard, "DOG in both", {{135, 105}});
    EXPECT_GT(cat_letters, 30);
    EXPECT_GT(dog_letters, 30);
    expect_unchanged_outside(written, flipped, {first_flip_area(3), last_flip_area(3)}, "after the flips");
}

// Half the last noun's limit (4n + 55) falls in the row from 14 characters on.
TEST(WordtintShow, LastNounSoundsOneToThreeTonesARowByItsLength) {
    const struct {
        std::size_t length;
        std::size_t tones;
    } cases[] = {{0, 11 + 11}, {1, 11 + 22}, {13, 11 + 22}, {14, 11 + 33}, {26, 11 + 33}, {27, 11 + 33}};
    for (const auto& c : cases) {
        EXPECT_EQ(tones_of_typed_group(c.length), c.tones) << "the test's own count for " << c.length;
        const std::string noun(c.length, 'W');
        const auto run = run_headless("wordtint", typed_groups("1", {{"", "1", noun, "1"}}) + whole_show + "N{enter}");
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(run.tones, generator_tones(c.tones)) << "a last noun of " << c.length << " characters";
    }
}

TEST(WordtintShow, EmptyNounsFlipABarElevenPixelsHighEach) {
    // Each row of an empty noun's flip is one step: 22 steps in all.
    const auto run = run_headless("wordtint", typed_groups("1", {{"", "2", "", "2"}}) +
                                                  "{shot written.txt}{wait 21}{shot flipped.txt}" + whole_show +
                                                  "Y{enter}EMPTY{enter}");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.tones, generator_tones(11 + 11));
    EXPECT_EQ(run.file("EMPTY.DAT"), " 1 \r\n\"\",\"\",2,70,2,110\r\n");
    const Dump flipped = run.shot("flipped.txt");
    for (int y = 71; y <= 81; ++y) EXPECT_EQ(flipped.pixel(71, y), 3) << "first bar at row " << y;
    for (int y = 95; y <= 104; ++y) EXPECT_EQ(flipped.pixel(111, y), 3) << "last bar at row " << y;
    expect_unchanged_outside(run.shot("written.txt"), flipped, {{71, 71, 71, 81}, {111, 111, 95, 105}}, "empty nouns");
}

// A noun too long for its row starts on the next one, outside its flip area; the limit stops
// at 320, and the steps for x = 320 and 321 read -1 and plot nothing.
TEST(WordtintShow, NounsPastTheScreenEdgeFlipUpToTheEdge) {
    const std::string first(32, 'F');
    const std::string last(27, 'L');
    // The first flip has 251 steps a row: the second shot is at its last step's poll.
    const auto run = run_headless("wordtint", typed_groups("1", {{first, "2", last, "1"}}) +
                                                  "{shot written.txt}{wait 2760}{shot flipped.txt}" + whole_show +
                                                  "Y{enter}LONG{enter}");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.tones, generator_tones(11 + 33));
    EXPECT_EQ(run.file("LONG.DAT"), " 1 \r\n" + group_line(first, last, "2,320,1,320"));

    const Dump written = run.shot("written.txt");
    EXPECT_EQ(written.text(10, 1, 40), std::string(40, ' '));
    EXPECT_EQ(written.text(11, 1, 32), first);
    EXPECT_EQ(written.text(13, 1, 40), std::string(40, ' '));
    EXPECT_EQ(written.text(14, 1, 27), last);
    // The flip reaches into the top two pixel rows of the moved noun, whose letters take the ink.
    const Dump flipped = run.shot("flipped.txt");
    const int letters =
        expect_flipped(written, flipped, first_flip_area(32), [](int, int) { return 1; }, "long first noun in green");
    EXPECT_GT(letters, 0);
    expect_unchanged_outside(written, flipped, {first_flip_area(32)}, "long first noun");
}

// The key is taken at the step whose poll finds it; that step still flips its pixel, and the
// show ends with no further tone and no later group.
TEST(WordtintShow, AKeyDuringAFlipEndsTheShowAndIsTaken) {
    const struct {
        int empty_polls;  // before the poll after which the key is pressed
        std::size_t tones;
    } cases[] = {
        {0, 1},        // the first step of CAT
        {30, 2},       // the second row of CAT
        {300, 11 + 3}, // the second row of DOG, just past its first step
    };
    for (const auto& c : cases) {
        const std::string keys = typed_groups("2", {{"CAT", "1", "DOG", "3"}, {"EMU", "2", "OWL", "1"}}) + "{wait " +
                                 std::to_string(c.empty_polls) + "}X" + "Y{enter}KEPT{enter}";
        const auto run = run_headless("wordtint", keys);
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_EQ(run.tones, generator_tones(c.tones)) << "key after " << c.empty_polls << " empty polls";
        EXPECT_EQ(run.screen.text(1, 1, 12), "SAVE(Y/N)? Y") << "the key that ended the show is not taken";
        EXPECT_EQ(run.file("KEPT.DAT"), " 2 \r\n\"CAT\",\"DOG\",1,94,3,134\r\n\"EMU\",\"OWL\",2,94,1,134\r\n");
    }
}

}  // namespace
