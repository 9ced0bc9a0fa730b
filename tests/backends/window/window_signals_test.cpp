// QUILLWORK_STATS and QUILLWORK_SCREEN from a program in a window that Ctrl+C, SIGTERM or
// SIGHUP ends: the frame statistics and the final dump (the screen as it stood, as the scripted
// machine draws it) are written as at a normal end, and the program still ends by the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "program_run.h"
#include "window_fixture.h"

namespace quillwork::testing {
namespace {

const std::string probe = QUILLWORK_BACKENDS_PROBE;

class WindowSignals : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowSignals, EndTheProgramByTheSignalWithStatisticsAndDumpWritten) {
    const auto stats = directory / "stats.txt";
    auto program = start(probe, "probe", {{"QUILLWORK_STATS", stats.string()}, {"QUILLWORK_SCREEN", "final.txt"}});
    ASSERT_TRUE(window) << program->error_output();
    // The screenshot's notice in the window is a frame the program presented.
    screenshot(*program, "probe");
    ASSERT_TRUE(eventually([&] { return shows_notice(desktop.photograph(*window)); })) << "no frame is presented";
    ASSERT_FALSE(std::filesystem::exists(stats)) << "written before the end";

    program->send(GetParam());
    ASSERT_EQ(program->wait_for_exit(), 128 + GetParam()) << program->error_output();
    ASSERT_TRUE(std::filesystem::exists(stats)) << "no statistics";
    const std::string text = file_bytes(stats);
    unsigned long long frames = 0;
    double seconds = -1, rate = -1;
    int end = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "frames %llu\nseconds %lf\nframes_per_second %lf\n%n", &frames, &seconds, &rate, &end), 3) << text;
    EXPECT_EQ(static_cast<std::size_t>(end), text.size()) << "the window writes the frames' lines only:\n" << text;
    EXPECT_GE(frames, 1u);
    EXPECT_GT(seconds, 0);
    EXPECT_NEAR(rate, frames / seconds, 0.01 + rate * 0.01);
    const auto reference = run_headless(probe, "{wait 1}", {.files = {}, .environment = {}, .screen_name = "final.txt"});
    ASSERT_EQ(reference.status, 2) << reference.error_output;
    EXPECT_EQ(file_bytes(directory / "final.txt"), reference.file("final.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
}  // namespace quillwork::testing
