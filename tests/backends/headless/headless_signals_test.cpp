// SIGTERM, SIGINT and SIGHUP end a scripted run as its other ends do: the final dump
// (QUILLWORK_SCREEN) shows the screen as it stood, here the same as a {shot} of that moment, a
// recording (QUILLWORK_RECORD) is ended whole, and the program still ends by the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "child_process.h"
#include "program_run.h"

namespace quillwork::testing {
namespace {

const std::string probe = QUILLWORK_BACKENDS_PROBE;

class HeadlessSignals : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessSignals, WriteTheFinalDumpAndEndTheProgramByTheSignal) {
    const TemporaryDirectory directory;
    // Two keys echoed, the shot, then polls without end: the screen stands still.
    write_bytes(directory / "keys.txt", "ab{shot ready.txt}{wait 2000000000}");
    Launch launch;
    launch.executable = probe;
    launch.directory = directory.path();
    launch.environment = {{"QUILLWORK_DISPLAY", "headless"}, {"QUILLWORK_KEYS", "keys.txt"}, {"QUILLWORK_SCREEN", "final.txt"},
                          {"QUILLWORK_RECORD", "run.gif"}};
    ChildProcess program(launch);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(directory / "ready.txt"); })) << program.error_output();
    program.send(GetParam());
    ASSERT_EQ(program.wait_for_exit(), 128 + GetParam()) << program.error_output();
    EXPECT_EQ(file_bytes(directory / "final.txt"), file_bytes(directory / "ready.txt"));
    const std::string recording = file_bytes(directory / "run.gif");
    EXPECT_TRUE(recording.starts_with("GIF89a") && recording.ends_with(";")) << "the recording has no end mark";
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
}  // namespace quillwork::testing
