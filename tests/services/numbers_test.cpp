// Rounding at the service boundary, number text, the number a text begins with, and the
// generator's sequence.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "machine_fixture.h"
#include "quillwork/numbers.h"

namespace quillwork::testing {
namespace {

// Holds the number helpers to exact values, without tolerance, so a change in the last digit
// shows. Rounding, text and floor depend on nothing but their argument and are plain table tests.
// The generator keeps its state in the machine, so its tests run in a fixture whose start gives a
// fresh one.
TEST(WholeNumber, RoundsHalvesToEvenAndSaturates) {
    const struct {
        float value;
        int expected;
    } cases[] = {{2.5f, 2},  {3.5f, 4},   {-2.5f, -2},        {-3.5f, -4},          {2.4999f, 2}, {2.6f, 3},
                 {0.5f, 0},  {1.5f, 2},   {-0.4f, 0},         {1e12f, 1'000'000'000}, {-1e12f, -1'000'000'000},
                 {NAN, 0},   {INFINITY, 1'000'000'000}};
    for (const auto& c : cases) EXPECT_EQ(whole_number(c.value), c.expected) << "for " << c.value;
}

// At most seven significant digits are written: 9999999 stays plain, 1e7 turns to exponent form
// and 16598013 loses its last digit. The blank in front stands where a minus would, and -0 gets
// the blank.
TEST(NumberText, SignDigitsAndOneBlank) {
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {5, " 5 "},           {-12, "-12 "},           {0, " 0 "},         {-0.0f, " 0 "},
        {2.5f, " 2.5 "},      {0.5f, " 0.5 "},         {-0.25f, "-0.25 "}, {1.0f / 3, " 0.3333333 "},
        {344, " 344 "},       {1234567, " 1234567 "},  {9999999, " 9999999 "}, {1e7f, " 1E+07 "},
        {12345678, " 1.234568E+07 "}, {1e-7f, " 0.0000001 "}, {1.5e-8f, " 1.5E-08 "}, {FLT_MAX, " 3.402823E+38 "},
        {100, " 100 "},       {16598013, " 1.659801E+07 "},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.expected) << "for " << c.value;
    EXPECT_EQ(number_digits(-12), "-12");
    EXPECT_EQ(number_digits(94), "94");
}

// Reading stops at the first character that cannot go on with the number, so "1e+" gives 1 and
// "1,5" gives 1. Too large a value stays at FLT_MAX with its sign instead of becoming infinite.
TEST(NumberFromText, TheNumberATextBeginsWith) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"12", 12},     {"  12  ", 12},  {"-3.5e2", -350}, {"1D3", 1000},  {"+7", 7},    {".5", 0.5f},
        {"5.", 5},      {"1e", 1},       {"1e+", 1},       {"12abc", 12},  {"abc", 0},   {"", 0},
        {"-", 0},       {".", 0},        {" - 5", 0},      {"2.5 ", 2.5f}, {"\t8", 8},   {"1e999", FLT_MAX},
        {"-1e999", -FLT_MAX}, {"1e-999", 0}, {"0x10", 0},   {"1,5", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(number_from_text(c.text), c.expected) << "for \"" << c.text << '"';
}

class RandomNumber : public MachineTest {};

TEST_F(RandomNumber, FollowsTheGeneratorFromItsFixedStart) {
    std::uint32_t state = 0x050000;
    for (int i = 0; i < 1000; ++i) {
        // The first step from 0x050000 gives 11837123, so the first value is about 0.7055. The
        // state stays below 2^24, which a float holds exactly, so the division loses nothing.
        state = static_cast<std::uint32_t>((state * 16598013ULL + 12820163ULL) % (1ULL << 24));
        ASSERT_EQ(random_number(), static_cast<float>(state) / 16777216.0f) << "value " << i;
    }
}

TEST_F(RandomNumber, EveryFreshMachineDrawsTheSameSequenceAndZeroRepeats) {
    const float first = random_number(), second = random_number(100), third = random_number();
    // Zero gives the last value again without a step.
    EXPECT_EQ(random_number(0), third);
    start("");
    EXPECT_EQ(random_number(), first);
    EXPECT_EQ(random_number(), second);
    EXPECT_EQ(random_number(), third);
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 1.0f);
}

TEST_F(RandomNumber, NegativeArgumentReseedsRepeatably) {
    random_number(-5);
    const float a = random_number();
    // A draw has moved the state on by now, so equal values show that the new seed does not depend
    // on it.
    random_number(-5);
    EXPECT_EQ(random_number(), a);
}

TEST(Floor, GreatestWholeNumberNotAbove) {
    EXPECT_EQ(quillwork::floor(2.7f), 2);
    EXPECT_EQ(quillwork::floor(-2.1f), -3);
    EXPECT_EQ(quillwork::floor(5), 5);
}

}  // namespace
}  // namespace quillwork::testing
