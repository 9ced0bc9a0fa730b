// end_run: every way a run ends goes through one table. A program left in a graphics mode with a
// file open for output ends each way, and the machine keeps or throws away the file, brings the
// start-up mode back or not, writes the final dump, tells the back-end once how it ended and
// with which screen, and gives the exit status of that way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "machine.h"
#include "program_ending.h"
#include "quillwork/files.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

// A back-end that notes every end it is told, with the mode of the last screen and of the
// machine's own screen at that moment.
struct Told {
    ProgramEnding how;
    int last_screen_mode;
    int live_mode;
};

class EndNotingBackend : public Backend {
public:
    EndNotingBackend(const Screen& screen, std::vector<Told>& told) : screen_(screen), told_(told) {}
    void pump_input() override {}
    void show(const Screen&) override {}
    void collect_keys(std::deque<std::string>&, KeyWait) override {}
    void discard_typed_keys() override {}
    void sleep_until(RealClock::time_point) override {}
    void sound(int, std::chrono::nanoseconds) override {}
    void mode_changed(const Screen&) override {}
    bool paced() const override { return false; }
    void end(ProgramEnding how, const Screen& last_screen) override { told_.push_back({how, last_screen.mode, screen_.mode}); }

private:
    const Screen& screen_;
    std::vector<Told>& told_;
};

struct Case {
    const char* name;
    ProgramEnding how;
    bool file_kept;
    bool mode_restored;
    int status;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EndingWays : public ::testing::TestWithParam<Case> {};

TEST_P(EndingWays, DoWhatTheirRowSaysAndTellTheBackEndOnce) {
    const Case& c = GetParam();
    TemporaryDirectory directory;
    const auto saved = directory / "SAVED.TXT";
    const auto dump = directory / "final.txt";
    std::vector<Told> told;
    MachineSettings settings;
    settings.screen_dump_path = dump.string();
    Machine m([&told](const Screen& screen) { return std::make_unique<EndNotingBackend>(screen, told); }, settings);
    MachineScope scope(m);
    set_screen_mode(2);
    open_text_file(saved.string(), FileMode::output, 1);
    write_item(1, "KEPT", LineEnd::yes);

    EXPECT_EQ(end_run(m, c.how), c.status);

    EXPECT_EQ(std::filesystem::exists(saved), c.file_kept);
    EXPECT_EQ(m.screen.mode, c.mode_restored ? 0 : 2);
    std::ifstream written(dump);
    std::string first_line;
    std::getline(written, first_line);
    EXPECT_EQ(first_line, "mode 2") << "the final dump shows the screen as the program last drew it";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].how, c.how);
    EXPECT_EQ(told[0].last_screen_mode, 2);
    EXPECT_EQ(told[0].live_mode, c.mode_restored ? 0 : 2) << "the back-end is told after the mode came back";
}

INSTANTIATE_TEST_SUITE_P(
    Program, EndingWays,
    ::testing::Values(Case{"normal", ProgramEnding::normal, true, true, 0}, Case{"closed", ProgramEnding::closed, true, true, 0},
                      Case{"fatal_error", ProgramEnding::fatal_error, false, true, 1},
                      Case{"script_ran_out", ProgramEnding::script_ran_out, false, false, 2},
                      Case{"display_lost", ProgramEnding::display_lost, false, false, 1},
                      Case{"display_unavailable", ProgramEnding::display_unavailable, false, false, 1},
                      Case{"signalled", ProgramEnding::signalled, false, false, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillwork::testing
