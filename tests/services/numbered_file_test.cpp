// The display's own files and notices: numbered names taken exclusively (two programs saving in
// one directory at once never write the same file), a failed save removed and said, and the
// notice laid over the picture's corner without reaching past it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "numbered_file.h"
#include "program_run.h"
#include "shared/notice.h"
#include "shared/numbered_save.h"

namespace quillwork {
namespace {

namespace fs = std::filesystem;

class InDirectory : public ::testing::Test {
protected:
    InDirectory() : before_(fs::current_path()) { fs::current_path(directory_.path()); }
    ~InDirectory() override { fs::current_path(before_); }

    testing::TemporaryDirectory directory_;

private:
    fs::path before_;
};

using NumberedFileTest = InDirectory;

TEST_F(NumberedFileTest, TwoProgramsSavingAtOnceNeverShareAName) {
    constexpr int each = 60;
    const auto save_many = [](char writer) {
        for (int i = 0; i < each; ++i) {
            auto file = create_numbered_file("shot", "png");
            if (!file) return false;
            std::fprintf(file->file, "%c%d", writer, i);
            std::fclose(file->file);
        }
        return true;
    };
    const pid_t other = ::fork();
    if (other == 0) ::_exit(save_many('b') ? 0 : 1);
    EXPECT_TRUE(save_many('a'));
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::set<std::string> contents;
    for (const std::string& name : testing::names_in(directory_.path())) contents.insert(testing::file_bytes(name));
    EXPECT_EQ(testing::names_in(directory_.path()).size(), 2u * each);
    EXPECT_EQ(contents.size(), 2u * each) << "a file was written by both";
    EXPECT_TRUE(fs::exists("shot-001.png"));
    EXPECT_TRUE(fs::exists("shot-120.png"));
}

TEST_F(NumberedFileTest, AFailedSaveIsRemovedAndSaid) {
    Notice notice("probe");
    ::testing::internal::CaptureStderr();
    const bool saved = save_numbered_file(notice, "screenshot", "probe", "png", [](std::FILE* file) {
        std::fputs("half", file);
        errno = ENOSPC;
        return false;
    });
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(fs::exists("probe-001.png")) << "the half-written file stays behind";
    EXPECT_EQ(said, "probe: cannot save the screenshot probe-001.png: No space left on device\n");
    EXPECT_EQ(notice.shown(RealClock::now()), "screenshot not saved: No space left on device");
}

TEST_F(NumberedFileTest, ASavedFileIsNamedWholeOnStandardErrorAndShortOverThePicture) {
    Notice notice("probe");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(save_numbered_file(notice, "screenshot", "probe", "png", [](std::FILE* file) { return std::fputs("x", file) >= 0; }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "probe: screenshot saved as " + fs::absolute("probe-001.png").string() + "\n");
    EXPECT_EQ(notice.shown(RealClock::now()), "screenshot saved as probe-001.png");
    EXPECT_EQ(notice.shown(RealClock::now() + std::chrono::seconds(4)), "") << "a notice is shown for a few seconds";
    EXPECT_EQ(notice.next_change(RealClock::now() + std::chrono::seconds(4)), RealClock::time_point::max());
}

// The working directory is part of what the notice says; whatever its name holds, the line
// says it escaped and never sends it to the terminal as it is.
TEST_F(NumberedFileTest, AWorkingDirectoryThatWouldDriveTheTerminalIsShownEscaped) {
    const fs::path hostile = directory_.path() / "\x1b]52;c;SGVsbG8=\a\u202etxt";
    fs::create_directory(hostile);
    fs::current_path(hostile);
    Notice notice("probe");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(save_numbered_file(notice, "screenshot", "probe", "png", [](std::FILE* file) { return std::fputs("x", file) >= 0; }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "probe: screenshot saved as " + directory_.path().string() + "/\\x1b]52;c;SGVsbG8=\\x07\\u202etxt/probe-001.png\n");
    EXPECT_TRUE(fs::exists(hostile / "probe-001.png"));

    fs::path deep = hostile;
    for (int i = 0; i < 8; ++i) fs::create_directory(deep /= std::string(60, 'd'));
    fs::current_path(deep);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(save_numbered_file(notice, "screenshot", "probe", "png", [](std::FILE* file) { return std::fputs("x", file) >= 0; }));
    const std::string deep_said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(deep_said.ends_with("ddd/probe-001.png\n")) << deep_said;
    EXPECT_LE(deep_said.size(), std::string("probe: screenshot saved as \n").size() + 200) << deep_said;
}

TEST(DrawNotice, LaysItsBarOverTheBottomLeftCornerOnly) {
    constexpr std::uint8_t background = 7, ink = 1, paper = 2;
    for (const int width : {640, 320}) {
        std::vector<std::uint8_t> colours(640 * 200, background);
        draw_notice(colours.data(), width, 640, std::string(100, 'W'), ink, paper);  // longer than any picture
        const int chars = (width - 4) / 8, right = chars * 8 + 4;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint8_t c = colours[static_cast<std::size_t>(y * 640 + x)];
                const bool in_bar = y >= 188 && x < right;
                if (!in_bar) ASSERT_EQ(c, background) << "(" << x << ", " << y << ") outside the bar, width " << width;
                else ASSERT_TRUE(c == ink || c == paper) << "(" << x << ", " << y << ")";
            }
        EXPECT_EQ(colours[188 * 640 + 1], paper) << "a margin of paper";
        EXPECT_NE(std::count(colours.begin(), colours.end(), ink), 0) << "the letters are drawn";
    }
}

// The notice's characters through code page 437: '?' for a character the code page lacks, and
// for each byte that is not UTF-8, drawn as a question mark is.
TEST(DrawNotice, ShowsACharacterTheCodePageLacksAndEachByteThatIsNotUtf8AsAQuestionMark) {
    const auto drawn = [](std::string_view text) {
        std::vector<std::uint8_t> colours(640 * 200, 0);
        draw_notice(colours.data(), 640, 640, text, 1, 2);
        return colours;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"\xc3\xa9" "\xe2\x82\xac", "\xc3\xa9?"},  // é, and a euro sign the code page lacks
        {"\xc0\xae", "??"},                          // an overlong '.' ('.' before)
        {"\xa0", "?"},                               // a stray byte (read as U+00A0, code 255, before)
        {"\xc3" "A", "?A"},                          // cut short before a letter (one '?' before, the A lost)
        {"A\xe2\x82", "A??"},                        // cut short at the end ("A?" before)
    };
    for (const auto& [text, same_as] : cases) EXPECT_EQ(drawn(text), drawn(same_as)) << same_as;
}

}  // namespace
}  // namespace quillwork
