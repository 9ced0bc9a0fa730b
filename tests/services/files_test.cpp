// Text files: items written as on the screen and in the quoted form, the reading rules, every
// file error the services map, and saves that never harm the old file.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files_fixture.h"
#include "quillwork/files.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

// Drives the text file calls on real files in the fixture's own directory and compares the exact
// bytes: a test writes through a channel and looks at the file, or puts chosen bytes and reads
// items from them. Calls that should fail run inside error_of, which turns the raised service
// error into a number, and those that need a process limit or another user run in a child. The
// tables reuse channel 1, so each round closes it before the next one opens it. Tests of saves
// look at the old contents and at the directory's entries, where a forgotten temporary would show.
class Files : public FilesTest {};

// A number is written with a blank where a minus would stand and another behind it, so 12 gives "
// 12 " and -3.5 gives "-3.5 ". Text goes out unchanged and nothing is put between items, so the
// comma has to be written as an item of its own.
TEST_F(Files, ItemsAreWrittenAsOnTheScreen) {
    open_text_file(path("plain"), FileMode::output, 1);
    write_item(1, 12);
    write_item(1, ",");
    write_item(1, -3.5f);
    write_item(1, "end", LineEnd::yes);
    write_item(1, 5, LineEnd::yes);
    close_file(1);
    EXPECT_EQ(bytes("plain"), " 12 ,-3.5 end\r\n 5 \r\n");

    open_text_file(path("quoted"), FileMode::output, 2);
    // The quoted form separates the items itself, leaves out the blanks around numbers and ends
    // the line, so one call makes one record. An empty text still leaves its pair of quotes.
    write_quoted_items(2, {std::string("CAT"), std::string("DOG"), 1.0f, 94.0f, 3.0f, 134.0f});
    write_quoted_items(2, {std::string(""), 2.5f});
    close_file(2);
    EXPECT_EQ(bytes("quoted"), "\"CAT\",\"DOG\",1,94,3,134\r\n\"\",2.5\r\n");
}

// The rows fix where an item stops: text at a comma or a line end, a number also at a blank, so "1
// 2" holds two numbers while "in side" is one text. Quotes keep commas and blanks, and the end of
// the file closes an open quote. A number takes the digits at its front, 12 from "12abc", and is 0
// where there are none.
TEST_F(Files, ItemsAreReadByTheReadingRules) {
    // Each read is 'T' (text) or 'N' (number); the expected values follow in order.
    const struct {
        std::string bytes;
        std::string reads;
        std::vector<std::string> values;
    } cases[] = {
        {" 12 , 48 ,", "NN", {"12", "48"}},
        {"abc,def,ghi,", "TTT", {"abc", "def", "ghi"}},
        {"  lead,trail   ,in side,", "TTT", {"lead", "trail", "in side"}},
        {"\"a, b \" , next,", "TT", {"a, b ", "next"}},
        {"\"q\"\r\nz", "TT", {"q", "z"}},
        {"one\r\ntwo", "TT", {"one", "two"}},
        {" 2.5 \r\n\"CAT\",\"DOG\",1,94,3,134\r\n", "TTTTTTT", {"2.5", "CAT", "DOG", "1", "94", "3", "134"}},
        {"12abc,5,", "NN", {"12", "5"}},
        {"1 2", "NN", {"1", "2"}},
        {" 5  ,,", "NT", {"5", ""}},
        {",,,", "TTT", {"", "", ""}},
        {"\r\n5,", "NN", {"0", "5"}},
        {"\"abc", "T", {"abc"}},
        {"x 7,", "NN", {"0", "7"}},
        {" 21 , 344 , 192 ,\x1a", "NNN", {"21", "344", "192"}},
        {std::string(300, 'w') + ",", "T", {std::string(300, 'w')}},
        {std::string(32767, 'w') + ",\"" + std::string(32767, 'q') + "\",", "TT", {std::string(32767, 'w'), std::string(32767, 'q')}},
        {" " + std::string(32765, '0') + "12 ,", "N", {"12"}},
    };
    for (const auto& c : cases) {
        put("in", c.bytes);
        open_text_file(path("in"), FileMode::input, 1);
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            // Asked before every read, to show that the read before took its own delimiter and no
            // more. In " 5  ,," the number takes the blanks and the first comma, and the second
            // comma is left to give an empty text.
            ASSERT_FALSE(end_of_file(1)) << "before read " << i << " of " << ::testing::PrintToString(c.bytes);
            const std::string got = c.reads[i] == 'T' ? read_item_text(1) : number_text(read_item_number(1));
            // Both sides pass through number_text, so numbers are compared in one written form. In
            // the last row 32,765 zeros and "12" make an item of exactly 32,767 bytes, which must
            // still read as 12.
            const std::string expected = c.reads[i] == 'T' ? c.values[i] : number_text(number_from_text(c.values[i]));
            EXPECT_EQ(got, expected) << "read " << i << " of " << ::testing::PrintToString(c.bytes);
        }
        // A final comma or line end belongs to the item before it and leaves nothing over, and a
        // Ctrl-Z at the reading position counts as the end.
        EXPECT_TRUE(end_of_file(1)) << ::testing::PrintToString(c.bytes);
        close_file(1);
    }
}

TEST_F(Files, ReadingAtTheEndOfTheDataIsError62) {
    // Blanks alone make no item, and what stands behind a Ctrl-Z is not data, so both give the
    // same error as an empty file.
    for (const std::string contents : {"", "   ", "5,", "5,\x1a rest"}) {
        put("in", contents);
        open_text_file(path("in"), FileMode::input, 1);
        // Takes the one real item first, so that the error comes from the second read. The comma
        // went with the 5 and does not leave an empty item behind.
        if (contents.starts_with("5")) {
            EXPECT_EQ(read_item_number(1), 5);
        }
        EXPECT_EQ(error_of([] { read_item_text(1); }), 62) << ::testing::PrintToString(contents);
        close_file(1);
    }
}

// Items are kept whole up to 32 767 bytes; one byte more is refused as out of memory, never cut.
TEST_F(Files, AnItemPastTheLongestIsError7) {
    // The three items would end in different ways, at a comma, at a closing quote and at the end
    // of the file, and the limit must hold for each.
    for (const std::string& contents : {std::string(32768, 'w') + ",", "\"" + std::string(32768, 'q') + "\",",
                                       std::string(40000, 'w')}) {
        put("in", contents);
        open_text_file(path("in"), FileMode::input, 1);
        EXPECT_EQ(error_of([] { read_item_text(1); }), 7) << contents.size() << " bytes";
        close_file(1);
    }
    // The blank in front does not count towards the length; the 32,768 digits are one too many by
    // themselves.
    put("in", " " + std::string(32768, '5') + " ,");
    open_text_file(path("in"), FileMode::input, 1);
    EXPECT_EQ(error_of([] { read_item_number(1); }), 7) << "a number item too";
    close_file(1);
}

// end_of_data is end_of_file that also takes blanks and line ends before the end (or a Ctrl-Z)
// as the end; what is left is still there for read_item, which reads it as ever.
TEST_F(Files, TheDataEndsWhereOnlyBlanksAndLineEndsAreLeft) {
    const std::string far_blanks(200000, ' ');  // past the file layer's 64 KiB buffer
    const struct {
        std::string rest;  // after one item, "5,"
        // A tab or a NUL byte is not among the blanks skipped, so either one still counts as data.
        bool data_ended;
        bool file_ended;
    } cases[] = {
        {"", true, true},
        {"\r\n", true, false},
        {"\n", true, false},
        {" ", true, false},
        {"  \r\n \r\n\n  ", true, false},
        {"\x1a", true, true},
        {" \r\n\x1a more, 7,", true, false},
        {far_blanks, true, false},
        {far_blanks + "\x1a, 7,", true, false},
        {" 7,", false, false},
        {"\r\n 7,", false, false},
        {far_blanks + "7,", false, false},
        {"\t", false, false},
        {std::string(1, '\0'), false, false},
    };
    for (const auto& c : cases) {
        put("in", "5," + c.rest);
        open_text_file(path("in"), FileMode::input, 1);
        ASSERT_EQ(read_item_number(1), 5);
        EXPECT_EQ(end_of_data(1), c.data_ended) << ::testing::PrintToString(c.rest.substr(0, 20));
        // The second question and the end_of_file after it show that looking ahead consumes
        // nothing: with "\r\n" left, the data has ended but the file has not.
        EXPECT_EQ(end_of_data(1), c.data_ended) << "asked again";
        EXPECT_EQ(end_of_file(1), c.file_ended) << ::testing::PrintToString(c.rest.substr(0, 20));
        close_file(1);
    }
    // Here end_of_data answers false after looking past a line end, and later past more blanks
    // than the buffer holds. The reads must still give 0, 7 and 8, as if it had never been asked.
    put("in", "\r\n 7," + far_blanks + "8,");
    open_text_file(path("in"), FileMode::input, 1);
    EXPECT_FALSE(end_of_data(1));
    EXPECT_EQ(read_item_number(1), 0) << "the line end still ends an empty item";
    EXPECT_EQ(read_item_number(1), 7);
    EXPECT_FALSE(end_of_data(1));
    EXPECT_EQ(read_item_number(1), 8);
    EXPECT_TRUE(end_of_data(1));
    close_file(1);
}

TEST_F(Files, EachMisuseHasItsErrorNumber) {
    // `exists` is the file that can be read and also the regular file no path can lead through;
    // `folder` is the directory refused in both directions.
    put("exists", "x,");
    fs::create_directory(dir_ / "folder");
    const struct {
        const char* what;
        std::function<void()> action;
        int error;
    } cases[] = {
        {"an empty name", [] { open_text_file("", FileMode::output, 1); }, 52},
        {"a NUL in the name", [] { open_text_file(std::string("a\0b", 3), FileMode::output, 1); }, 52},
        {"channel 0", [&] { open_text_file(path("a"), FileMode::output, 0); }, 52},
        {"channel 16", [&] { open_text_file(path("a"), FileMode::output, 16); }, 52},
        {"reading a channel not open", [] { read_item_text(3); }, 52},
        {"writing a channel not open", [] { write_item(3, "x"); }, 52},
        {"a missing file for input", [&] { open_text_file(path("missing"), FileMode::input, 1); }, 53},
        {"a missing directory for input", [&] { open_text_file(path("nodir/file"), FileMode::input, 1); }, 76},
        {"a missing directory for output", [&] { open_text_file(path("nodir/file"), FileMode::output, 1); }, 76},
        {"a missing directory for append", [&] { open_text_file(path("nodir/file"), FileMode::append, 1); }, 76},
        {"a path under a regular file", [&] { open_text_file(path("exists/file"), FileMode::output, 1); }, 76},
        {"a directory for output", [&] { open_text_file(path("folder"), FileMode::output, 1); }, 75},
        {"a directory for input", [&] { open_text_file(path("folder"), FileMode::input, 1); }, 75},
        {"a name ending in a slash", [&] { open_text_file(path("new/"), FileMode::output, 1); }, 76},
        {"a name too long", [&] { open_text_file(path(std::string(300, 'n')), FileMode::output, 1); }, 52},
        {"reading a file opened for output", [&] { open_text_file(path("o"), FileMode::output, 1); read_item_text(1); }, 54},
        {"end of file on a file opened for output", [&] { open_text_file(path("o"), FileMode::output, 1); end_of_file(1); }, 54},
        {"writing a file opened for input", [&] { open_text_file(path("exists"), FileMode::input, 1); write_item(1, 1); }, 54},
        {"a channel opened twice", [&] { open_text_file(path("exists"), FileMode::input, 1); open_text_file(path("exists"), FileMode::input, 1); }, 55},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.action), c.error) << c.what;
        // Some rows fail only after a good open and leave channel 1 in use, which would give the
        // next row error 55 instead of its own. Passing false drops the unfinished output, so `o`
        // is not among the entries below.
        m().close_all_files(false);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"exists", "folder"})) << "no failure left a file behind";
}

TEST_F(Files, ClosingAChannelThatIsNotOpenDoesNothing) {
    // Channel 4 is a valid number that is merely unused; 40 is no channel number, and closing it
    // is an error like opening 0 or 16.
    EXPECT_EQ(error_of([] { close_file(4); }), 0);
    EXPECT_EQ(error_of([] { close_file(40); }), 52);
}

TEST_F(Files, ASaveReplacesTheOldFileWholeAndKeepsItsPermissions) {
    // Longer than the new text, so writing over it in place without cutting it would leave 497 old
    // bytes at the end.
    put("picture", std::string(500, 'o'));
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so finding it
    // afterwards shows that it was carried over.
    fs::permissions(path("picture"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    save("picture", "new");
    EXPECT_EQ(bytes("picture"), "new");
    EXPECT_EQ(fs::status(path("picture")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
}

TEST_F(Files, AnUnfinishedSaveNeverReachesTheOldFile) {
    put("picture", "old contents");
    open_text_file(path("picture"), FileMode::output, 1);
    // More than the 64 KiB buffer, so bytes have already gone out to a file when the old one is
    // checked. A short text would still sit in memory and prove nothing.
    write_item(1, std::string(100000, 'n'));
    EXPECT_EQ(bytes("picture"), "old contents") << "nothing reaches the file before the close";
    m().close_all_files(false);  // how a fatal error ends it
    EXPECT_EQ(bytes("picture"), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"}) << "the temporary is gone";
}

TEST_F(Files, ADiskFullSaveIsError61AndLeavesTheOldFile) {
    put("picture", "old contents");
    // Runs only in a child, because the limit and the ignored signal would otherwise stay in force
    // for the tests that follow. By default SIGXFSZ ends the process; when it is ignored, the
    // write returns an error that the save can report.
    const auto limit_file_size = [] {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    };
    // 200,000 bytes overflow the buffer and fail while the item is written; 5,000 fit into it and
    // meet the limit of 4,096 only later.
    EXPECT_EQ(error_in_child(limit_file_size, [&] { save("picture", std::string(200000, 'n')); }), 61);
    EXPECT_EQ(error_in_child(limit_file_size, [&] { save("picture", std::string(5000, 'n')); }), 61)
        << "the last buffer fails at the close";
    EXPECT_EQ(bytes("picture"), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
}

TEST_F(Files, TheFaultSeamFailsTheWriteThatPassesItsByteAsAFullDisk) {
    put("picture", "old contents");
    MachineSettings settings;
    // The fault is written as a kind, an @ and a number of bytes. Dereferencing without a check
    // relies on this text being well formed, since a malformed one gives no value.
    settings.file_fault = *parse_file_fault("enospc@70000");
    start("", settings);
    // The limit of 70,000 lies between the two sizes: this save stays below it and becomes the
    // good file that the next one must leave alone.
    EXPECT_EQ(error_of([&] { save("picture", std::string(60000, 'n')); }), 0) << "under the limit";
    EXPECT_EQ(error_of([&] { save("picture", std::string(80000, 'n')); }), 61);
    m().close_all_files(false);
    EXPECT_EQ(bytes("picture"), std::string(60000, 'n')) << "the failed save left the last good one";
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
    // Each text breaks the form in its own way: no @, no number, a negative number, an unknown
    // kind, a letter after the number.
    for (const char* malformed : {"enospc", "enospc@", "stop@-1", "full@5", "enospc@12x"})
        EXPECT_FALSE(parse_file_fault(malformed)) << malformed;
    EXPECT_EQ(parse_file_fault("")->kind, FileFault::Kind::none);
    EXPECT_EQ(parse_file_fault("stop@40000")->after_bytes, 40000);
}

TEST_F(Files, AReadOnlyDirectoryIsError75AndLeavesTheOldFile) {
    put("picture", "old contents");
    // Others keep read and execute, so the unprivileged user can still reach the files; only the
    // right to write in the directory is missing.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto as_unprivileged_user = [] {
        // Giving up root cannot be undone, so this too belongs in a child. Status 100 keeps a
        // failed setuid from being taken for the expected 75.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(100);  // root ignores permissions
    };
    // The old file's own permissions do not help: a save puts a new file in its place, which needs
    // write access to the directory just as a new name does.
    EXPECT_EQ(error_in_child(as_unprivileged_user, [&] { save("picture", "new"); }), 75);
    EXPECT_EQ(error_in_child(as_unprivileged_user, [&] { save("other", "new"); }), 75);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(bytes("picture"), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
}

// Writing goes on at the first Ctrl-Z found near the end, and what stood behind it is dropped:
// "abc", two Ctrl-Z and "xyz" become "abcde". In the last row 200 bytes follow the Ctrl-Z, so it
// lies outside the range searched and stays as data.
TEST_F(Files, AppendContinuesBeforeACtrlZInTheLast128Bytes) {
    const struct {
        std::string old;
        std::string expected;
    } cases[] = {
        {"abc\x1a", "abcde"},
        {"abc\x1a\x1axyz", "abcde"},
        {"abc", "abcde"},
        {"a\x1a" + std::string(200, 'b'), "a\x1a" + std::string(200, 'b') + "de"},
    };
    for (const auto& c : cases) {
        put("log", c.old);
        open_text_file(path("log"), FileMode::append, 1);
        write_item(1, "de");
        close_file(1);
        EXPECT_EQ(bytes("log"), c.expected) << ::testing::PrintToString(c.old);
    }
    // Appending to a file that does not exist creates it.
    open_text_file(path("fresh"), FileMode::append, 1);
    write_item(1, "new");
    close_file(1);
    EXPECT_EQ(bytes("fresh"), "new");
}

TEST_F(Files, NamesAreTheTypedCodePage437Text) {
    // Byte 0x82 is é in code page 437, so the host file must carry that letter in UTF-8. The
    // escapes end where they should because neither "t" nor "." is a hex digit.
    save("\x82t\x82.txt", "summer");
    EXPECT_EQ(file_bytes(dir_ / "\u00e9t\u00e9.txt"), "summer");
}

}  // namespace
}  // namespace quillwork::testing
