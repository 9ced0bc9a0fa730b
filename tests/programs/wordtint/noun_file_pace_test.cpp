// The pace of loading a noun file on the machine's clock, which the window and the terminal
// keep to at speed 1: ten thousand groups (70 001 items) in under three seconds.
#include <gtest/gtest.h>

#include <chrono>

#include "child_process.h"
#include "groups.h"
#include "headless/headless_backend.h"
#include "machine.h"
#include "noun_file.h"
#include "program_run.h"

namespace {

namespace qw = quillwork;
using namespace std::chrono_literals;

TEST(NounFilePace, TenThousandGroupsLoadInUnderThreeSeconds) {
    const qw::testing::TemporaryDirectory directory("quillwork-noun-pace");
    std::string file = " 10000 \r\n";
    for (int n = 0; n < 10000; ++n) file += "\"CAT\",\"DOG\",1,94,3,134\r\n";
    qw::testing::write_bytes(directory / "BIG.DAT", file);
    qw::Machine machine([](const qw::Screen& screen) { return qw::make_headless_backend(screen, {}); }, qw::MachineSettings{});
    qw::MachineScope scope(machine);
    const auto before = machine.emulated_time();
    wordtint::read_noun_file((directory / "BIG.DAT").string());
    const auto took = machine.emulated_time() - before;
    EXPECT_EQ(wordtint::group_at(10000).last_limit, 134);
    EXPECT_LT(took, 3s) << std::chrono::duration<double>(took).count() << " s";
}

}  // namespace
