// A program's run end to end: exit statuses, the fatal-error report, the final dump, script
// errors and the machine's settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "backend_descriptions.h"
#include "program_run.h"

namespace quillwork::testing {
namespace {

// Runs the probe program once or more per test and judges it from outside, by its exit status,
// error output, files and final dump. The helper passes the action in the environment, next to the
// settings a test brings in its options. Status 0 is a normal end, 1 a fatal error or a refused
// setting, and 2 a key script that is wrong or has run out. The dump is read back as run.screen,
// whose mode is -1 when none was written.
RunResult probe(const std::string& action, std::string_view script = "", RunOptions options = {}) {
    options.environment.emplace_back("QUILLWORK_PROBE", action);
    return run_headless(QUILLWORK_PROBE_PATH, script, options);
}

TEST(ProgramRun, AFatalErrorIsReportedOnScreenAndStandardErrorWithStatus1) {
    const auto run = probe("open_missing", "k");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error_output, "Error 53 occurred in probe\n");
    EXPECT_EQ(run.screen.mode, 0);
    EXPECT_EQ(run.screen.text(3, 1, 6), "before");
    // The text on row 3 ended its line, leaving the cursor on row 4, and the report starts one row
    // further down.
    EXPECT_EQ(run.screen.text(5, 1, 26), "Error 53 occurred in probe");
    EXPECT_EQ(run.screen.text(6, 1, 31), "Hit any key to return to system");
    EXPECT_EQ(run.screen.cursor_row, 7) << "the key ends the report with a line end";
    EXPECT_EQ(run.screen.cursor_column, 1);
}

TEST(ProgramRun, TheReportShowsOnTheGraphicsScreenBeforeTheStartUpModeReturns) {
    const auto run = probe("fail_in_graphics", "k");
    EXPECT_EQ(run.status, 1);
    // The dump still has mode 2, so it was taken before the start-up mode came back.
    EXPECT_EQ(run.screen.mode, 2);
    // The directory itself is missing here, which gives error 76, where a missing file in a
    // directory that exists gives 53.
    EXPECT_EQ(run.screen.text(2, 1, 26), "Error 76 occurred in probe");
    // The end of the line drawn before the failure is still there, so the report does not clear
    // the picture.
    EXPECT_EQ(run.screen.pixel(639, 199), 1);
}

TEST(ProgramRun, KeysTypedAheadOfTheReportAreDiscarded) {
    const auto discarded = probe("poll_then_fail", "{burst}ab{/burst}");
    // The script runs out during the report's wait, yet the status stays that of the fatal error
    // and does not become 2.
    EXPECT_EQ(discarded.status, 1);
    EXPECT_EQ(discarded.screen.cursor_row, 3) << "no key came for the wait: the report's row stays open";
    // The prompt is 31 characters long, so the cursor waits in column 32 behind it.
    EXPECT_EQ(discarded.screen.cursor_column, 32);
    const auto answered = probe("poll_then_fail", "{burst}ab{/burst}c");
    EXPECT_EQ(answered.status, 1);
    EXPECT_EQ(answered.screen.cursor_row, 4) << "c answered the wait";
}

TEST(ProgramRun, AFatalErrorDiscardsAnUnfinishedSave) {
    const auto fresh = probe("save_then_fail");
    EXPECT_EQ(fresh.status, 1);
    EXPECT_FALSE(fresh.has_file("saved.txt"));
    // The first inner braces are the files laid out before the run, the second the extra
    // environment.
    const auto over_old = probe("save_then_fail", "", {{{"saved.txt", "the old picture"}}, {}});
    EXPECT_EQ(over_old.file("saved.txt"), "the old picture");
    // The old picture could be intact while a temporary stayed beside it, so the whole directory
    // is searched.
    for (const auto& entry : std::filesystem::directory_iterator(over_old.directory()))
        EXPECT_EQ(entry.path().filename().string().find(".quillwork-"), std::string::npos) << entry.path();
}

TEST(ProgramRun, EndProgramClosesFilesAndDumpsBeforeRestoringTheMode) {
    const auto run = probe("save_and_end");
    EXPECT_EQ(run.status, 0);
    // The probe does not close channel 1 itself, so the text is in place because ending the
    // program closed it.
    EXPECT_EQ(run.file("saved.txt"), "whole");
    EXPECT_EQ(run.screen.mode, 1);
    EXPECT_EQ(run.screen.pixel(1, 1), 2);
}

TEST(ProgramRun, AProgramThatWantsAKeyWhenTheScriptIsOutEndsWithStatus2) {
    // The probe's loop has no way out of its own, so the run ends only through the script running
    // out.
    const auto run = probe("poll_forever", "abc{wait 5}");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.screen.mode, 0) << "the final dump is written";
}

TEST(ProgramRun, ACaughtErrorClosesTheFilesOpenedInsideAndTheProgramGoesOn) {
    const auto run = probe("catch");
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.screen.text(1, 1, 17), "Error 53 occurred");
    // The probe opens the same name on the same channel again after the catch, and nothing of the
    // first "x" remains.
    EXPECT_EQ(run.file("kept.txt"), "written after the catch");
}

TEST(ProgramRun, ScriptErrorsStopTheProgramBeforeItStarts) {
    // If open_missing ran, it would end with status 1 and a dump. Status 2 without a dump shows
    // that the script was judged first.
    const auto unknown = probe("open_missing", "ab{jump}");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.error_output.find("{jump} is not a token"), std::string::npos) << unknown.error_output;
    EXPECT_EQ(unknown.screen.mode, -1) << "no dump: the program never started";

    const auto unreadable = probe("open_missing", "", {{}, {{"QUILLWORK_KEYS", "no-such-script.txt"}}});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.error_output.find("cannot read the key script no-such-script.txt"), std::string::npos);
}

TEST(ProgramRun, BadSettingsAreClearErrors) {
    const struct {
        const char* name;
        const char* value;
        const char* said;
    } cases[] = {
        {"QUILLWORK_DISPLAY", "paper", "QUILLWORK_DISPLAY=paper is not a display"},
        {"QUILLWORK_SPEED", "fast", "QUILLWORK_SPEED=fast"},
        {"QUILLWORK_SCALE", "blurry", "QUILLWORK_SCALE=blurry is not a way of scaling; give sharp, whole or nearest"},
        {"QUILLWORK_VOLUME", "101", "QUILLWORK_VOLUME=101 is not a volume"},
        {"QUILLWORK_VOLUME", "loud", "QUILLWORK_VOLUME=loud is not a volume"},
        {"QUILLWORK_VOLUME", "-1", "QUILLWORK_VOLUME=-1 is not a volume"},
        {"QUILLWORK_RECORD_SCALE", "5", "QUILLWORK_RECORD_SCALE=5 is not a scale"},
        {"QUILLWORK_RECORD_SCALE", "2x", "QUILLWORK_RECORD_SCALE=2x is not a scale"},
        {"QUILLWORK_RECORD_RATE", "0", "QUILLWORK_RECORD_RATE=0 is not a rate"},
        {"QUILLWORK_RECORD_RATE", "101", "QUILLWORK_RECORD_RATE=101 is not a rate"},
        {"QUILLWORK_RECORD_RATE", "60.5", "QUILLWORK_RECORD_RATE=60.5 is not a rate"},
    };
    for (const auto& c : cases) {
        const auto run = probe("open_missing", "", {{}, {{c.name, c.value}}});
        // open_missing also ends with 1 when it runs, so it is the message checked next that tells
        // a refused setting from a run.
        EXPECT_EQ(run.status, 1) << c.name << "=" << c.value;
        EXPECT_NE(run.error_output.find(c.said), std::string::npos) << run.error_output;
    }
    // Both ends of the range are accepted, while the table above refuses -1 and 101. save_and_end
    // is used because it ends with 0 when nothing is wrong.
    for (const char* good : {"0", "55", "100"})
        EXPECT_EQ(probe("save_and_end", "", {{}, {{"QUILLWORK_VOLUME", good}}}).status, 0) << "QUILLWORK_VOLUME=" << good;
}

// A name that is no back-end is refused with each back-end of the build from their table, and
// no other build's.
TEST(ProgramRun, AnUnknownDisplayIsRefusedWithEveryBackEndOfTheBuild) {
    const auto run = probe("open_missing", "", {{}, {{"QUILLWORK_DISPLAY", "paper"}}});
    EXPECT_EQ(run.status, 1);
    for (const BackendDescription& backend : backend_descriptions) {
        const std::string offered = std::string(backend.name) + " (" + std::string(backend.one_line) + ")";
        // Comparing the two truth values checks both directions at once: a back-end of this build
        // must be offered, and one of another build must not.
        EXPECT_EQ(run.error_output.find(offered) != std::string::npos, backend.build == this_build)
            << backend.name << ":\n" << run.error_output;
    }
}

TEST(ProgramRun, APngDumpIsOnePixelPerScreenPixel) {
    RunOptions options;
    options.screen_name = "screen.png";
    const auto run = probe("save_and_end", "", options);
    const std::string png = run.file("screen.png");
    // The width is in bytes 16 to 19 of a PNG and the height in bytes 20 to 23, so a shorter file
    // must stop the test before they are read.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is not a letter, so the name starts at 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto be32 = [&](std::size_t at) {
        // char may be signed, and a byte of 128 or more would then spread its sign over the higher
        // bits, hence the casts. A width of 320 is the bytes 0, 0, 1, 64: 1 * 256 + 64.
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 320) << "mode 1 is 320 pixels wide";
    EXPECT_EQ(be32(20), 200);
}

}  // namespace
}  // namespace quillwork::testing
