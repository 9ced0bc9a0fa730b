// The graphics screens on a terminal the test plays itself through a pseudo-terminal: the
// terminal is asked what it can show and answers as a sixel terminal, a kitty terminal, a plain
// one, slowly, or not at all, and the program paints that way, with no answer (early or late)
// reaching it as a key; QUILLWORK_TERMINAL_GRAPHICS overrides the answer. The asking ends on
// the terminal's last answer, however long the terminal takes. And the kitty pictures, decoded
// by the test, are the scripted machine's pixels exactly, a cursor step sending only its
// changed cells.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "picture_rows.h"
#include "program_run.h"
#include "pty_terminal.h"
#include "terminal/terminal_probe.h"
#include "terminal/terminal_session.h"
#include "terminal_model.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

const std::string probe = QUILLWORK_BACKENDS_PROBE;
constexpr int columns = 100, rows = 30, cell_width = 8, cell_height = 16;
constexpr std::string_view device_attributes_query = "\x1b[c";
constexpr std::string_view kitty_query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
const std::string f12 = "\x1b[24~";

std::string stats_line(const std::filesystem::path& path, const std::string& name) {
    const std::string stats = file_bytes(path);
    const std::size_t at = stats.find(name + " ");
    if (at == std::string::npos) return "";
    return stats.substr(at + name.size() + 1, stats.find('\n', at) - at - name.size() - 1);
}

struct Answer {
    const char* terminal;
    std::optional<std::string> forced;  // QUILLWORK_TERMINAL_GRAPHICS
    bool asked;                         // whether the program asks which way at all
    std::string first_answer;           // to the kitty query and the device attributes
    std::string second_answer;          // to a sixel terminal's second question, if it comes
    std::string late_answer;            // what comes long after, as from a slow link
    std::string way;                    // what the program paints with
    std::string painted;                // bytes of that way
    bool heard = true;                  // the probe hears the attributes answered (else it waits out its patience)
    std::chrono::milliseconds delay{};  // how long the terminal takes over each answer
};

const Answer answers[] = {
    {"a sixel terminal", std::nullopt, true, "\x1b[?62;4;22c", "\x1b[?2;0;1000;1000S\x1b[?62;4;22c", "", "sixel", "\x1bP9;1;0q"},
    {"a kitty terminal", std::nullopt, true, "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "", "", "kitty", "\x1b_Ga=T"},
    {"a terminal of text only", std::nullopt, true, "\x1b[?1;2c", "", "\x1b_Gi=31;OK\x1b\\", "cells", "\u2580"},
    {"a terminal that never answers", std::nullopt, true, "", "", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c\x1b[6;16;8t", "cells",
     "\u2580", false},
    {"a sixel terminal told to use cells", "cells", false, "", "", "", "cells", "\u2580"},
    {"late long attributes", std::nullopt, true, "\x1b[?1;2c", "", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
     "cells", "\u2580"},
    {"attributes of 10 kB", std::nullopt, true, "\x1b[?62;" + std::string(10'000, '9') + "c", "",
     "\x1bP" + std::string(10'000, 'x') + "\x1b\\", "cells", "\u2580", false},
    {"a cell of a million pixels", std::nullopt, true, "\x1b[?62;4c",
     "\x1b[6;1000000;1000000t\x1b[4;1000000;1000000t\x1b[?2;0;1000000;1000000S\x1b[?62;4c", "", "sixel", "\x1bP9;1;0q"},
    {"a silent terminal told to use kitty", "kitty", false, "", "", "", "kitty", "\x1b_Ga=T"},
    // A loaded terminal, one still starting or across a slow link: long past one frame's time.
    {"a sixel terminal slow to answer", std::nullopt, true, "\x1b[?62;4;22c", "\x1b[?2;0;1000;1000S\x1b[?62;4;22c", "", "sixel",
     "\x1bP9;1;0q", true, 1s},
    {"a kitty terminal slow to answer", std::nullopt, true, "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "", "", "kitty", "\x1b_Ga=T",
     true, 1s},
};

void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.terminal; }

std::string case_name(const ::testing::TestParamInfo<Answer>& info) {
    std::string name;
    for (const char c : std::string(info.param.terminal)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Plays the terminal's side of the asking: waits for the questions, types "a" while they are
// out, and gives the answers, each after the terminal's delay.
void answer_questions(PtyTerminal& terminal, const Answer& answer) {
    if (answer.asked) {
        ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find(device_attributes_query) != std::string::npos; }))
            << "the terminal was not asked";
        EXPECT_LT(terminal.output().find(kitty_query), terminal.output().find(device_attributes_query))
            << "the kitty query comes before the device attributes";
    }
    terminal.type("a");  // typed before the terminal answers: a key like any other
    terminal.read_for(answer.delay);
    terminal.type(answer.first_answer);
    if (!answer.second_answer.empty()) {
        ASSERT_TRUE(terminal.read_until([](const std::string& out) { return count_of(out, device_attributes_query) == 2; }))
            << "a sixel terminal is asked its largest picture";
        EXPECT_NE(terminal.output().find("\x1b[?2;1;0S"), std::string::npos);
        terminal.read_for(answer.delay);
        terminal.type(answer.second_answer);
    }
}

class TerminalGraphics : public ::testing::TestWithParam<Answer> {
protected:
    TemporaryDirectory directory;
};

TEST_P(TerminalGraphics, AnswersStayHidden) {
    const Answer& answer = GetParam();
    Environment extra;
    if (answer.forced) extra.emplace_back("QUILLWORK_TERMINAL_GRAPHICS", *answer.forced);
    PtyTerminal terminal(probe, terminal_settings(extra), directory.path(), columns, rows, columns * cell_width,
                         rows * cell_height);
    TerminalModel model(columns, rows, cell_width, cell_height);
    const auto shows = [&](const std::string& text) {
        return terminal.read_until([&](const std::string& out) {
            model = TerminalModel(columns, rows, cell_width, cell_height);
            model.feed(out);
            return model.row_text(1) == "PROBE" && model.row_text(2) == text;
        });
    };
    ASSERT_NO_FATAL_FAILURE(answer_questions(terminal, answer));
    ASSERT_TRUE(shows("97")) << "the key typed while the terminal was asked is lost";
    terminal.type(answer.late_answer);
    terminal.type("b");
    ASSERT_TRUE(shows("97 98")) << "a late answer reached the program as keys: " << model.row_text(2);
    terminal.type("c");  // what the program held of the answer would come as keys before it
    ASSERT_TRUE(shows("97 98 99")) << "a late answer reached the program as keys: " << model.row_text(2);

    const std::size_t before_graphics = terminal.output().size();
    terminal.type("G");
    EXPECT_TRUE(terminal.read_until([&](const std::string& out) { return out.find(answer.painted, before_graphics) != std::string::npos; }))
        << "no " << answer.way << " painting after G";
    terminal.type("Q");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    EXPECT_EQ(stats_line(directory / "stats.txt", "terminal_graphics"), answer.way);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalGraphics, ::testing::ValuesIn(answers), case_name);

// Longer than any test waits: a probe that ends with this patience ended on an answer.
constexpr auto patience_never_waited_out = std::chrono::hours(1);

// The probe itself, in a copy of the test's process on the test's terminal, taken raw as the
// back-end takes it; it writes what it found on a line of its own.
int probe_and_tell(std::optional<quillwork::TerminalGraphics> forced) {
    ::setenv("TERM", "xterm", 1);
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    termios raw{};
    if (::tcgetattr(0, &raw) != 0) return 1;
    ::cfmakeraw(&raw);
    if (::tcsetattr(0, TCSANOW, &raw) != 0) return 1;
    const TerminalAbilities found = probe_terminal(forced, patience_never_waited_out);
    TerminalSession::write("\nFOUND " + std::string(graphics_name(found.graphics)) + " typed [" + found.typed + "]\n");
    return 0;
}

// The terminals whose last answer the probe hears.
std::vector<Answer> heard_answers() {
    std::vector<Answer> heard;
    for (const Answer& answer : answers)
        if (answer.heard) heard.push_back(answer);
    return heard;
}

class TerminalProbe : public ::testing::TestWithParam<Answer> {};

// With a patience no test waits out, the probe still ends, on the terminal's last answer, with
// what the answers said and the key typed meanwhile kept: a terminal that answers settles the
// asking at once, however slow it was, and never waits out the patience.
TEST_P(TerminalProbe, EndsOnTheLastAnswer) {
    const Answer& answer = GetParam();
    const auto forced = answer.forced ? graphics_named(*answer.forced) : std::nullopt;
    PtyTerminal terminal([&] { return probe_and_tell(forced); }, columns, rows, columns * cell_width, rows * cell_height);
    ASSERT_NO_FATAL_FAILURE(answer_questions(terminal, answer));
    std::string found;
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) {
        const std::size_t at = out.find("\nFOUND ");
        const std::size_t end = at == std::string::npos ? at : out.find('\n', at + 1);
        if (end != std::string::npos) found = out.substr(at + 1, end - at - 1);
        return end != std::string::npos;
    })) << "the probe still waits after the terminal's last answer";
    EXPECT_EQ(found, "FOUND " + answer.way + " typed [" + (answer.asked ? "a" : "") + "]");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalProbe, ::testing::ValuesIn(heard_answers()), case_name);

TEST(TerminalGraphicsSetting, AnUnknownWayIsRefusedAtStart) {
    TemporaryDirectory directory;
    PtyTerminal terminal(probe, terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "ascii"}}), directory.path(), columns, rows);
    EXPECT_EQ(terminal.wait_for_exit(), 1);
    EXPECT_NE(terminal.output().find("QUILLWORK_TERMINAL_GRAPHICS=ascii is not a way to show graphics; give sixel, kitty or cells"),
              std::string::npos)
        << terminal.output();
}

// Types each key and then F12, and waits for F12's screenshot: the program has then taken
// the key and every one before it. `shots` counts the screenshots taken so far.
void type_in_step(PtyTerminal& terminal, const std::filesystem::path& directory, const std::vector<std::string>& keys,
                  int& shots) {
    for (const std::string& key : keys) {
        terminal.type(key);
        terminal.type(f12);
        ++shots;
        const std::string shot = "tilepad-" + std::string(shots < 10 ? "00" : "0") + std::to_string(shots) + ".png";
        ASSERT_TRUE(terminal.read_until([&](const std::string&) { return std::filesystem::exists(directory / shot); }))
            << "no screenshot " << shot;
    }
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the frame after the last key never ends";
}

TEST(KittyGraphics, TheDecodedPicturesAreTheScriptedMachinesPixelsAt4By3) {
    TemporaryDirectory directory;
    const auto reference = run_headless("tilepad", "{right}{right}{down}+{right}{tab}{down}{down}{wait 1}");
    constexpr int tall_rows = 31;  // 800×496 pixels: room for 640×480 with a row kept free at the bottom
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "kitty"}}),
                         directory.path(), columns, tall_rows, columns * cell_width, tall_rows * cell_height);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1b_Ga=T") != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the first picture never ends";
    const std::size_t first_picture = terminal.output().size();
    int shots = 0;
    type_in_step(terminal, directory.path(), {"\x1b[C"}, shots);
    const std::size_t one_step = terminal.output().size() - first_picture;
    type_in_step(terminal, directory.path(), {"\x1b[C", "\x1b[B", "+", "\x1b[C", "\t", "\x1b[B", "\x1b[B"}, shots);

    // The last F12's notice lies over the picture's bottom left for a few seconds: wait until it is gone.
    const Dump& expected = reference.screen;
    TerminalModel model(columns, tall_rows, cell_width, cell_height);
    std::size_t fed = 0;
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) {
        model.feed(out.substr(fed));
        fed = out.size();
        return model.picture_pixel(1, 479) == (expected.pixel(1, 199) ? 0xFFFFFF : 0);
    })) << "the notice never goes";
    ASSERT_TRUE(terminal.read_until_quiet(300ms));
    model.feed(terminal.output().substr(fed));
    EXPECT_EQ(model.fault(), "");
    int width = 0, height = 0;
    while (model.picture_pixel(width, 0) != -1) ++width;
    while (model.picture_pixel(0, height) != -1) ++height;
    EXPECT_EQ(width, 640) << "one terminal pixel across for each of the screen's";
    EXPECT_NEAR(static_cast<double>(width) / height, 4.0 / 3.0, 4.0 / 3.0 * 0.02) << width << "×" << height;
    const auto [wrong, first_wrong] = rows_off_their_share(
        640, 1, height, [&](int x, int y) { return model.picture_pixel(x, y); },
        [&](int x, int row) { return expected.pixel(x, row) ? 0xFFFFFFL : 0L; });
    EXPECT_EQ(wrong, 0) << "rows differ from the scripted machine's, first at " << first_wrong;
    EXPECT_EQ(model.hidden_images(), 0) << "images no cell shows any more are deleted (of " << model.images() << ")";
    EXPECT_LT(one_step * 10, first_picture) << "a cursor step sends its changed cells, not the picture: " << one_step
                                            << " bytes against " << first_picture;
    terminal.type("q");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
}

// F12's notice is drawn into the terminal's picture as the window draws it (a bar along the
// picture's bottom left, in the notice's blue), while the program runs, and goes after it.
TEST(KittyGraphics, F12sNoticeIsDrawnIntoThePictureAndGoes) {
    TemporaryDirectory directory;
    constexpr int tall_rows = 31;
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "kitty"}}),
                         directory.path(), columns, tall_rows, columns * cell_width, tall_rows * cell_height);
    TerminalModel model(columns, tall_rows, cell_width, cell_height);
    std::size_t fed = 0;
    const auto bar_pixel = [&](const std::string& out) {
        model.feed(out.substr(fed));
        fed = out.size();
        return model.picture_pixel(1, 479);  // the picture's bottom left: in the bar's margin
    };
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1b_Ga=T") != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the first picture never ends";
    const long before = bar_pixel(terminal.output());
    ASSERT_NE(before, -1) << "the picture reaches row 479";
    constexpr long notice_blue = 0x0000AA;
    terminal.type(f12);
    EXPECT_TRUE(terminal.read_until([&](const std::string& out) { return bar_pixel(out) == notice_blue; }))
        << "no notice in the picture";
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "tilepad-001.png"));
    EXPECT_TRUE(terminal.read_until([&](const std::string& out) { return bar_pixel(out) == before; }))
        << "the notice stays in the picture";
    EXPECT_EQ(model.fault(), "");
    terminal.type("q");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
}

// A signal that ends the program while a picture is on the terminal takes kitty images, which
// stand over the text, off with it; sixel and cell pictures are text and need nothing.
struct SignalCase {
    const char* graphics;
    std::string painted;           // bytes of the way, seen before the signal
    std::optional<std::string> removal;  // what the signal writes first, or none
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.graphics; }

class PictureAtSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(PictureAtSignal, TheSignalTakesAPictureOverTheTextOffTheTerminal) {
    const SignalCase& c = GetParam();
    TemporaryDirectory directory;
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", c.graphics}}),
                         directory.path(), columns, rows, columns * cell_width, rows * cell_height);
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) { return out.find(c.painted) != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the picture is never painted whole";
    const std::size_t before = terminal.output().size();
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.wait_for_exit(), 128 + SIGTERM);
    ASSERT_TRUE(terminal.read_to_end()) << "the terminal was not let go";
    const std::string last_words = terminal.output().substr(before);
    const std::size_t cursor_back = last_words.find("\x1b[?25h");
    ASSERT_NE(cursor_back, std::string::npos) << "the terminal was given back";
    if (c.removal) {
        const std::size_t removed = last_words.find(*c.removal);
        EXPECT_LT(removed, cursor_back) << "the images go before the terminal is given back";
    } else {
        EXPECT_EQ(last_words.find("\x1b_G"), std::string::npos) << "no kitty command to a terminal without kitty graphics";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, PictureAtSignal,
                         ::testing::Values(SignalCase{"kitty", "\x1b_Ga=T", "\x1b_Ga=d,d=A"},
                                           SignalCase{"sixel", "\x1bP", std::nullopt},
                                           SignalCase{"cells", "\u2580", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.graphics); });

}  // namespace
}  // namespace quillwork::testing

namespace quillwork::testing {
namespace {

// A sixel picture is text to the terminal: a signal that ends or suspends the program leaves the
// cursor on the line below it, not below the text screen's 25 rows inside a taller picture
// (640×480 here: 30 rows of 16 pixels), so the shell's prompt never lands in it.
class SixelPictureAtSignal : public ::testing::TestWithParam<int> {};

TEST_P(SixelPictureAtSignal, LeavesTheCursorBelowThePicture) {
    constexpr int tall_rows = 40;
    TemporaryDirectory directory;
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "sixel"}}),
                         directory.path(), columns, tall_rows, columns * cell_width, tall_rows * cell_height);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1bP9;1;0q") != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the picture is never painted whole";
    const std::string& painted = terminal.output();
    const std::size_t raster = painted.find("\x1bP9;1;0q\"1;1;");
    ASSERT_NE(raster, std::string::npos);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(painted.c_str() + raster + 13, "%d;%d", &width, &height), 2);
    const int bottom_row = (height + cell_height - 1) / cell_height;  // the first picture is all of it, at row 1
    ASSERT_GT(bottom_row, 25) << "the picture reaches past the text screen";

    const std::size_t before = painted.size();
    terminal.signal(GetParam());
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) { return out.find("\x1b[?25h", before) != std::string::npos; }))
        << "the terminal was not given back";
    const std::string last_words = terminal.output().substr(before);
    const std::size_t shown = last_words.find("\x1b[?25h");
    const std::size_t move = shown > 0 ? last_words.rfind("\x1b[", shown - 1) : std::string::npos;
    ASSERT_NE(move, std::string::npos) << "no cursor move before the cursor shows";
    int row = 0, moved = 0;
    ASSERT_EQ(std::sscanf(last_words.c_str() + move, "\x1b[%d;1H%n", &row, &moved), 1) << "no cursor move before the cursor shows";
    EXPECT_GE(row, bottom_row) << "the cursor is left inside the picture";
    EXPECT_NE(last_words.substr(move + static_cast<std::size_t>(moved), shown - move - moved).find('\n'), std::string::npos)
        << "and goes on to the line below";
    if (GetParam() == SIGTSTP) terminal.signal(SIGTERM);  // not stopped: the test's terminal has no job control
    EXPECT_TRUE(terminal.wait_for_exit().has_value());
}

// Between frames the cursor rests on the line below the picture, so a shell that prints while
// the program stops without a word of its own (a wrapper's shell speaks first) writes there:
// after the first picture, and after a cursor step that paints a few cells inside it.
TEST(SixelPictureBetweenFrames, TheCursorRestsBelowThePicture) {
    constexpr int tall_rows = 40;
    TemporaryDirectory directory;
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "sixel"}}),
                         directory.path(), columns, tall_rows, columns * cell_width, tall_rows * cell_height);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\x1bP9;1;0q") != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the picture is never painted whole";
    const std::size_t raster = terminal.output().find("\x1bP9;1;0q\"1;1;");
    ASSERT_NE(raster, std::string::npos);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(terminal.output().c_str() + raster + 13, "%d;%d", &width, &height), 2);
    const int bottom_row = (height + cell_height - 1) / cell_height;
    const auto rests_below = [&](const char* when) {
        const std::string& out = terminal.output();
        const std::size_t last_image = out.rfind("\x1b\\");
        ASSERT_NE(last_image, std::string::npos);
        int row = 0, column = 0;
        ASSERT_EQ(std::sscanf(out.c_str() + last_image + 2, "\x1b[%d;%dH", &row, &column), 2)
            << when << ": no cursor move after the last image";
        EXPECT_EQ(row, bottom_row + 1) << when;
        EXPECT_EQ(column, 1) << when;
        EXPECT_EQ(out.find('\x1b', out.find('H', last_image + 2)), std::string::npos) << when << ": nothing after the move";
    };
    rests_below("after the first picture");
    const std::size_t before_step = terminal.output().size();
    terminal.type("\x1b[C");
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) { return out.find("\x1bP9;1;0q", before_step) != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms));
    rests_below("after a cursor step");
    terminal.type("q");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SixelPictureAtSignal, ::testing::Values(SIGTERM, SIGINT, SIGTSTP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
}  // namespace quillwork::testing

namespace quillwork::testing {
namespace {

// QUILLWORK_STATS is written however the program ends: after Ctrl+C, SIGTERM or SIGHUP too,
// with the frames presented so far, the bytes written and the way the pictures were shown.
class StatsAtSignal : public ::testing::TestWithParam<int> {};

TEST_P(StatsAtSignal, TheStatisticsAreWrittenAsAtTheEnd) {
    TemporaryDirectory directory;
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "cells"}}),
                         directory.path(), columns, rows, columns * cell_width, rows * cell_height);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("\u2580") != std::string::npos; }));
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the picture is never painted whole";
    terminal.signal(GetParam());
    EXPECT_EQ(terminal.wait_for_exit(), 128 + GetParam());
    const auto stats = directory.path() / "stats.txt";
    ASSERT_TRUE(std::filesystem::exists(stats)) << "no statistics";
    unsigned long long frames = 0;
    double seconds = -1, rate = -1;
    ASSERT_EQ(std::sscanf(file_bytes(stats).c_str(), "frames %llu\nseconds %lf\nframes_per_second %lf\n", &frames, &seconds, &rate), 3)
        << file_bytes(stats);
    EXPECT_GE(frames, 1u);
    EXPECT_GT(seconds, 0);
    EXPECT_NEAR(rate, frames / seconds, 0.01 + rate * 0.01);
    const std::string bytes = stats_line(stats, "bytes");
    ASSERT_FALSE(bytes.empty()) << file_bytes(stats);
    EXPECT_GT(std::stoull(bytes), 1000u) << "the picture's bytes are counted";
    EXPECT_LE(std::stoull(bytes), terminal.output().size());
    EXPECT_EQ(stats_line(stats, "terminal_graphics"), "cells");
}

INSTANTIATE_TEST_SUITE_P(Signals, StatsAtSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
}  // namespace quillwork::testing

namespace quillwork::testing {
namespace {

// A terminal whose size changes just after the program starts, as one started with the program
// as its command may: it says one size, then another 300 ms later, by a new answer to the size
// queries, by its window's pixels (SIGWINCH), or by a resize whose new cell the program must ask
// for. The picture ends at the new size, whole: each row the scripted machine's, none of the
// first size's images left showing.
struct SizeChange {
    const char* name;
    bool pixels_given;  // the terminal gives its pixels with its size (else it answers the queries)
    bool resized;       // the terminal's window changes (else only a new answer comes)
};

void PrintTo(const SizeChange& c, std::ostream* out) { *out << c.name; }

class TerminalSizeChange : public ::testing::TestWithParam<SizeChange> {};

TEST_P(TerminalSizeChange, ThePictureIsPaintedWholeAtTheNewSize) {
    const SizeChange& c = GetParam();
    constexpr int first_rows = 31, later_rows = 40;
    constexpr int later_cell_width = 16, later_cell_height = 32;  // room for 1280×960
    const auto reference = run_headless("tilepad", "{wait 1}");
    TemporaryDirectory directory;
    PtyTerminal terminal(program_path("tilepad"), terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", "kitty"}}),
                         directory.path(), columns, first_rows, c.pixels_given ? columns * cell_width : 0,
                         c.pixels_given ? first_rows * cell_height : 0);
    const auto asked = [&](int times) {
        return terminal.read_until([&](const std::string& out) { return count_of(out, "\x1b[16t") == times; });
    };
    if (!c.pixels_given) {
        ASSERT_TRUE(asked(1)) << "the cell's size was not asked";
        terminal.type("\x1b[6;16;8t\x1b[?62c");
    }
    terminal.read_for(300ms);  // the terminal's own delay before it changes
    if (!c.resized) {
        terminal.type("\x1b[6;" + std::to_string(later_cell_height) + ";" + std::to_string(later_cell_width) + "t");
    } else if (c.pixels_given) {
        terminal.resize(columns, later_rows, columns * later_cell_width, later_rows * later_cell_height);
    } else {
        terminal.resize(columns, later_rows);
        ASSERT_TRUE(asked(2)) << "the cell's size was not asked again after the resize";
        terminal.type("\x1b[6;" + std::to_string(later_cell_height) + ";" + std::to_string(later_cell_width) + "t");
    }
    TerminalModel model(columns, later_rows, later_cell_width, later_cell_height);
    std::size_t fed = 0;
    std::pair<int, std::string> wrong;
    const Dump& expected = reference.screen;
    EXPECT_TRUE(terminal.read_until([&](const std::string& out) {
        model.feed(out.substr(fed));
        fed = out.size();
        if (model.picture_pixel(1279, 959) == -1 || model.picture_pixel(1280, 0) != -1) return false;
        wrong = rows_off_their_share(
            640, 2, 960, [&](int x, int y) { return model.picture_pixel(x, y); },
            [&](int x, int row) { return expected.pixel(x, row) ? 0xFFFFFFL : 0L; });
        return wrong.first == 0;
    })) << "no whole picture at 1280×960: " << wrong.first << " rows differ, first at " << wrong.second;
    EXPECT_EQ(model.fault(), "");
    EXPECT_EQ(model.hidden_images(), 0) << "the first size's images are deleted";
    terminal.type("q");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, TerminalSizeChange,
                         ::testing::Values(SizeChange{"ANewAnswer", false, false}, SizeChange{"NewPixels", true, true},
                                           SizeChange{"AResizeAskedAgain", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillwork::testing

namespace quillwork::testing {
namespace {

// Ctrl+L on a screen that others damaged (a stray message over it, a picture half deleted):
// the whole screen is painted again, in every way of showing it, and the key reaches no
// program: the probe, which echoes every key's code, never saw a 12.
struct Repaint {
    const char* name;
    const char* graphics;  // QUILLWORK_TERMINAL_GRAPHICS
    std::string screen;    // the probe's key for the screen painted ("": its text screen)
};

void PrintTo(const Repaint& c, std::ostream* out) { *out << c.name; }

class TerminalRepaint : public ::testing::TestWithParam<Repaint> {};

TEST_P(TerminalRepaint, CtrlLPaintsTheDamagedScreenAgainAndReachesNoProgram) {
    const Repaint& c = GetParam();
    constexpr int tall_rows = 31;
    const std::string damage = "\x1b[5;1Hwall: the system goes down\x1b[12;30Hxx\x1b_Ga=d,d=A\x1b\\";
    TemporaryDirectory directory;
    PtyTerminal terminal(probe, terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", c.graphics}}), directory.path(), columns,
                         tall_rows, columns * cell_width, tall_rows * cell_height);
    ASSERT_TRUE(terminal.read_until([](const std::string& out) { return out.find("PROBE") != std::string::npos; }));
    terminal.type(c.screen + "a");
    ASSERT_TRUE(terminal.read_until_quiet(300ms)) << "the screen is never painted whole";
    const std::size_t damaged_at = terminal.output().size();
    terminal.type("\x0c");
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) { return out.find("\x1b[2J", damaged_at) != std::string::npos; }))
        << "nothing painted again after Ctrl+L";
    ASSERT_TRUE(terminal.read_until_quiet(300ms));
    const std::string& out = terminal.output();
    TerminalModel undamaged(columns, tall_rows, cell_width, cell_height), repaired(columns, tall_rows, cell_width, cell_height);
    undamaged.feed(out);
    repaired.feed(out.substr(0, damaged_at) + damage + out.substr(damaged_at));
    for (int row = 1; row <= tall_rows; ++row) EXPECT_EQ(repaired.row_text(row), undamaged.row_text(row)) << "row " << row;
    int pixels_off = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels_off += repaired.picture_pixel(x, y) != undamaged.picture_pixel(x, y);
    EXPECT_EQ(pixels_off, 0) << "pixels of the picture not painted again";
    if (std::string_view(c.graphics) == "sixel" && !c.screen.empty()) {
        const std::size_t first = out.find("\x1bP9;1;0q\"1;1;"), again = out.find("\x1bP9;1;0q\"1;1;", damaged_at);
        ASSERT_NE(again, std::string::npos) << "no sixel image after Ctrl+L";
        EXPECT_EQ(out.substr(again, out.find('#', again) - again), out.substr(first, out.find('#', first) - first))
            << "the first image after Ctrl+L is not the whole picture, as the first one was";
    }
    terminal.type("bq");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    const std::string final_text = file_bytes(directory.path() / "final.txt");
    EXPECT_NE(final_text.find("97 98 "), std::string::npos) << final_text;
    EXPECT_EQ(final_text.find("12 "), std::string::npos) << "Ctrl+L reached the program:\n" << final_text;
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalRepaint,
                         ::testing::Values(Repaint{"Text", "cells", ""}, Repaint{"Cells", "cells", "G"},
                                           Repaint{"Kitty", "kitty", "G"}, Repaint{"Sixel", "sixel", "G"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillwork::testing
