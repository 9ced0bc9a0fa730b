// Huge files, made in the test's own directory: a 100 MB picture file is drawn by tileview and
// loaded by tilepad, or refused with the services' report, in memory that does not grow with
// the file; a noun file of a million groups takes no more than the group table it fills.
#include <gtest/gtest.h>

#include <fstream>

#include "child_run.h"
#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

constexpr long long hundred_megabytes = 100LL * 1024 * 1024;
constexpr long small_program_kib = 64 * 1024;  // the programs need a few MB; a file's size must not show

// Writes `head`, then `body` `times` over, without holding the file in memory (the test's
// memory would count as the program's at its start).
void write_repeated(const fs::path& path, const std::string& head, const std::string& body, long long times) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    for (long long n = 0; n < times; ++n) out << body;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// How many times `body` goes after `head` for a file of at least `size` bytes.
long long times_to_fill(const std::string& head, const std::string& body, long long size) {
    const auto body_size = static_cast<long long>(body.size());
    return (size - static_cast<long long>(head.size()) + body_size - 1) / body_size;
}

// The records of the full picture file, without its three words.
std::string full_picture_records() { return full_picture_file().substr(std::string_view("ABCDEFGH,IJKLMNOP,QRSTUVWX,").size()); }

class HugeFile : public ::testing::Test {
protected:
    HugeFile() {
        fs::create_directory(work);
        fs::create_directory(notes);
    }
    Ending run(const std::string& program, const std::string& keys) {
        return run_to_end({program, work, notes, keys, {}, false});
    }
    std::string error_output() const { return file_bytes(notes / "stderr.txt"); }
    // A {shot} into the notes, read back by `shot`.
    std::string take_shot(const std::string& name) const { return "{shot " + (notes / name).string() + "}"; }
    Dump shot(const std::string& name) const { return read_dump(notes / name); }

    TemporaryDirectory scratch{"quillwork-huge-file"};
    fs::path work = scratch.path() / "work";
    fs::path notes = scratch.path() / "notes";
};

// 100 MB of tile records: the full picture's 4128 records over and over, some 1 500 times.
class HugePicture : public HugeFile {
protected:
    HugePicture() {
        const std::string words = "ABCDEFGH,IJKLMNOP,QRSTUVWX,", records = full_picture_records();
        write_repeated(work / "HUGE", words, records, times_to_fill(words, records, hundred_megabytes));
    }
};

TEST_F(HugePicture, IsDrawnByTheViewerInSmallMemory) {
    const Ending viewer = run("tileview", "HUGE{enter}x");
    ASSERT_EQ(viewer.status, 0) << describe(viewer) << ": " << error_output();
    EXPECT_LT(viewer.peak_kib, small_program_kib) << "tileview's peak memory in KiB";
    const Dump shown = read_dump(notes / "screen.txt");
    EXPECT_EQ(shown.text(12, 53, 8), "QRSTUVWX");
    for (const auto& [column, row] : {std::pair{1, 1}, {43, 24}, {86, 48}})
        EXPECT_EQ(shown.pattern(4 * column, 4 * row), tool_interiors[static_cast<std::size_t>(full_picture_tool(column, row))])
            << "the tile in column " << column << ", row " << row;
}

// The editor holds the last record of each tile, so the picture saved back is the full one.
TEST_F(HugePicture, IsLoadedByTheEditorInSmallMemory) {
    const Ending editor = run("tilepad", load_from("HUGE") + save_as("BACK") + take_shot("loaded.txt") + "q");
    ASSERT_EQ(editor.status, 0) << describe(editor) << ": " << error_output();
    EXPECT_LT(editor.peak_kib, small_program_kib) << "tilepad's peak memory in KiB";
    EXPECT_EQ(prompt_line(shot("loaded.txt")), std::string(36, ' ')) << "no error on the prompt line";
    EXPECT_EQ(file_bytes(work / "BACK"), full_picture_file());
}

// 100 MB without a comma: the first word is refused as soon as it passes the machine's 32 767
// bytes, as out of memory, never cut and never held whole.
TEST_F(HugeFile, AHundredMegabyteWordIsRefusedInSmallMemory) {
    const std::string letters(64 * 1024, 'W');
    write_repeated(work / "WORD", "", letters, times_to_fill("", letters, hundred_megabytes));

    const Ending viewer = run("tileview", "WORD{enter}x");
    EXPECT_EQ(viewer.status, 1) << describe(viewer);
    EXPECT_EQ(error_output(), "Error 7 occurred in tileview\n");
    EXPECT_LT(viewer.peak_kib, small_program_kib) << "tileview's peak memory in KiB";

    const Ending editor = run("tilepad", load_from("WORD") + take_shot("refused.txt") + "q");
    ASSERT_EQ(editor.status, 0) << describe(editor) << ": " << error_output();
    EXPECT_LT(editor.peak_kib, small_program_kib) << "tilepad's peak memory in KiB";
    EXPECT_EQ(shot("refused.txt").text(16, 55, 17), "Error 7 occurred ");
}

// The group table grows with the lines read, never with the count: a million groups of short
// nouns take some 90 MB (80 bytes a group, and the old table while it grows; more under the
// sanitizers), and the million-group limit of the loader is what bounds it.
TEST_F(HugeFile, ANounFileOfAMillionGroupsTakesNoMoreThanItsTable) {
    const std::string group = "\"CAT\",\"DOG\",1,94,3,134\r\n";
    const struct {
        std::string what;
        std::string count;
        long long groups;
        long bound_kib;
    } cases[] = {
        {"a million group lines", " 1000000 \r\n", 1'000'000, 256 * 1024},
        {"a count of a million and one group line", " 1000000 \r\n", 1, small_program_kib},
    };
    for (const auto& c : cases) {
        write_repeated(work / "MILLION.DAT", c.count, group, c.groups);
        // A key at the first flip ends the show; no save.
        const Ending end = run("wordtint", "Y{enter}MILLION{enter}XN{enter}");
        ASSERT_EQ(end.status, 0) << c.what << ": " << describe(end) << ": " << error_output();
        EXPECT_EQ(file_bytes(notes / "tones.txt").substr(0, 5), "742 2") << c.what << ": the show began";
        EXPECT_LT(end.peak_kib, c.bound_kib) << c.what << ": wordtint's peak memory in KiB";
    }
}

// Nouns are kept whole up to 32 767 bytes, so the loader bounds what they hold together: a file
// of such nouns is refused as out of memory once they pass 64 MiB, long before its end.
TEST_F(HugeFile, ANounFileOfLongNounsIsRefusedPastItsBound) {
    const std::string noun(32767, 'N');
    const std::string group = noun + "," + noun + ",1,94,3,134\r\n";
    write_repeated(work / "LONG.DAT", " 1 \r\n", group, 1500);  // 2 × 1500 nouns: 98 MB of them
    const Ending end = run("wordtint", "Y{enter}LONG{enter}X");
    EXPECT_EQ(end.status, 1) << describe(end);
    EXPECT_EQ(error_output(), "Error 7 occurred in wordtint\n");
    EXPECT_LT(end.peak_kib, 256 * 1024) << "wordtint's peak memory in KiB";
}

}  // namespace
}  // namespace quillwork::testing
