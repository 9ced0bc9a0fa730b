// The screen a group's show leaves, seen from inside the program: nothing polls the keyboard
// between the backdrop and the next clear, so the scripted machine's shots cannot see it.
// Only choices 1 and 2 appear here: their inks do not depend on the flips run before.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "groups.h"
#include "headless/headless_backend.h"
#include "headless/key_script.h"
#include "machine.h"
#include "quillwork/screen.h"
#include "show.h"

namespace {

namespace qw = quillwork;

// The backdrop's four pattern rows for x mod 4 = 0..3.
constexpr std::array<std::array<int, 4>, 4> backdrop = {{{3, 0, 0, 3}, {0, 3, 3, 0}, {3, 3, 3, 3}, {0, 3, 3, 0}}};

struct Box {
    int left, right, top, bottom;
    int ink;  // of the letters
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class WordtintBackdrop : public ::testing::Test {
protected:
    // A scripted machine whose keyboard stays empty for the whole show.
    WordtintBackdrop()
        : machine_([](const qw::Screen& screen) {
                       return std::make_unique<qw::HeadlessBackend>(qw::parse_key_script("{wait 100000000}"), screen);
                   },
                   qw::MachineSettings{}),
          scope_(machine_) {}

    // Which pixels of the 320×200 screen the two nouns' letters cover before they flip.
    std::vector<bool> letters_of(const wordtint::Group& group) {
        qw::set_screen_mode(1);
        qw::clear_screen();
        qw::move_cursor(10, 10);
        qw::write_text(group.first_noun);
        qw::move_cursor(13, 15);
        qw::write_text(group.last_noun);
        std::vector<bool> letters(320 * 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) letters[y * 320 + x] = machine_.screen.pixel(x, y) == 3;
        return letters;
    }

    void show_one(const wordtint::Group& group) {
        wordtint::group_count = 1;
        wordtint::group_to_fill(1) = group;
        wordtint::run_show();
    }

    // Letters in their box's ink, the rest of each box colour 3, the backdrop everywhere else.
    void expect_screen(const std::vector<bool>& letters, const std::vector<Box>& boxes) {
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                int expected = backdrop[y % 4][x % 4];
                for (const Box& box : boxes)
                    if (box.holds(x, y)) expected = letters[y * 320 + x] ? box.ink : 3;
                const int came = machine_.screen.pixel(x, y);
                if (came != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") should be " << expected << ", came " << came;
            }
        EXPECT_EQ(wrong, 0) << "pixels not as expected after the show";
    }

    qw::Machine machine_;
    qw::MachineScope scope_;
};

TEST_F(WordtintBackdrop, TilesTheScreenAroundTheTwoBoxes) {
    const wordtint::Group group{"CAT", "DOG", 1, 94, 2, 134};
    const std::vector<bool> letters = letters_of(group);
    // The boxes' margins are colour 3 all round only if no letter touches a cell's last column.
    for (int y = 0; y < 200; ++y) {
        ASSERT_FALSE(letters[y * 320 + 95]) << "a letter pixel in CAT's last column, row " << y;
        ASSERT_FALSE(letters[y * 320 + 135]) << "a letter pixel in DOG's last column, row " << y;
    }
    show_one(group);
    expect_screen(letters, {{71, 95, 71, 81, 0}, {111, 135, 95, 105, 1}});
}

// A group that a noun file's count asks for but that no line fills: both flips have no step,
// and the backdrop tiles the whole screen.
TEST_F(WordtintBackdrop, AnEmptyGroupOfALoadedFileGivesTheWholeScreenTiled) {
    const wordtint::Group missing{};
    const std::vector<bool> letters = letters_of(missing);
    show_one(missing);
    expect_screen(letters, {});
}

}  // namespace
