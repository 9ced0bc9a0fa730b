// A huge key script costs about its own size: 10 MB of keys start a program in a few MB more
// than the script (each key once took some 160 bytes), and a fault at its very end still stops
// the program before it starts, with a message of one short line.
#include <gtest/gtest.h>

#include <fstream>

#include "child_run.h"
#include "program_run.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

constexpr long long script_bytes = 10LL * 1024 * 1024;
constexpr long small_program_kib = 64 * 1024;  // the program needs a few MB besides the script

class HugeKeyScript : public ::testing::Test {
protected:
    HugeKeyScript() {
        fs::create_directory(work);
        fs::create_directory(notes);
    }
    // `head`, then 10 MB of key presses, then `tail`, written without holding the script in
    // the test's memory (it would count as the program's at its start).
    void write_script(const std::string& head, const std::string& tail) const {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << head;
        const std::string line = std::string(1023, 'a') + "\n";
        for (long long written = 0; written < script_bytes; written += static_cast<long long>(line.size())) out << line;
        out << tail;
        if (!out) throw std::runtime_error("cannot write " + script.string());
    }
    Ending run() const { return run_to_end({"whirl320", work, notes, "", {{"QUILLWORK_KEYS", script.string()}}, false}); }
    std::string error_output() const { return file_bytes(notes / "stderr.txt"); }

    TemporaryDirectory scratch{"quillwork-huge-script"};
    fs::path work = scratch.path() / "work";
    fs::path notes = scratch.path() / "notes";
    fs::path script = scratch.path() / "huge.keys";
};

TEST_F(HugeKeyScript, TakesLittleMoreMemoryThanItsText) {
    write_script("{wait 5}xq", "");
    const Ending whirl = run();
    ASSERT_EQ(whirl.status, 0) << describe(whirl) << ": " << error_output();
    EXPECT_LT(whirl.peak_kib, script_bytes / 1024 + small_program_kib) << "whirl320's peak memory in KiB";
    EXPECT_TRUE(fs::exists(notes / "screen.txt"));
}

TEST_F(HugeKeyScript, WithAFaultAtItsEndStopsTheProgramBeforeItStartsWithAShortMessage) {
    write_script("{wait 5}xq", "{" + std::string(5000, 'z') + "}");
    const Ending whirl = run();
    EXPECT_EQ(whirl.status, 2) << describe(whirl);
    EXPECT_LT(whirl.peak_kib, script_bytes / 1024 + small_program_kib) << "whirl320's peak memory in KiB";
    EXPECT_FALSE(fs::exists(notes / "screen.txt")) << "the program did not start";
    const std::string said = error_output();
    EXPECT_EQ(said.find("whirl320: key script line 10241: {zzzz"), 0u) << said;
    EXPECT_LT(said.size(), 100u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}

}  // namespace
}  // namespace quillwork::testing
