// Names that are not plain files, made in the test's own directory: a FIFO that nobody writes
// and a device that never ends, given as the file to load, are refused at once with error 75 by
// every program that loads; a device node and a FIFO given as the name to save are written
// through by the editor and stay what they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "child_run.h"
#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;
class SpecialFile : public ::testing::Test {
protected:
    SpecialFile() {
        fs::create_directory(work);
        fs::create_directory(notes);
    }
    // A FIFO, or a character device that this process can make and open here.
    bool make(const std::string& name, mode_t kind, dev_t device = 0) const {
        const fs::path node = work / name;
        if (kind == S_IFIFO) return ::mkfifo(node.c_str(), 0666) == 0;
        if (::mknod(node.c_str(), kind | 0666, device) != 0) return false;
        const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);  // a file system mounted nodev refuses
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }
    // Runs the program to its end, which a file that never ends or never opens must not hold off.
    Ending run(const std::string& program, const std::string& keys) const {
        const auto child = start_headless({program, work, notes, keys, {}, false});
        if (!child->wait_for_exit()) ADD_FAILURE() << program << " still runs";
        return child->wait();
    }
    std::string error_output() const { return file_bytes(notes / "stderr.txt"); }
    std::string take_shot() const { return "{shot " + (notes / "shot.txt").string() + "}"; }
    std::string shown(int row, int column, int length) const { return read_dump(notes / "shot.txt").text(row, column, length); }

    TemporaryDirectory scratch{"quillwork-special-file"};
    fs::path work = scratch.path() / "work";
    fs::path notes = scratch.path() / "notes";
};

TEST_F(SpecialFile, AFileToLoadThatNeverEndsOrNeverOpensIsRefusedAtOnce) {
    std::vector<std::string> names;
    if (make("PIPE", S_IFIFO) && make("PIPE.DAT", S_IFIFO)) names.push_back("PIPE");
    if (make("ZERO", S_IFCHR, ::makedev(1, 5)) && make("ZERO.DAT", S_IFCHR, ::makedev(1, 5))) names.push_back("ZERO");
    ASSERT_FALSE(names.empty()) << "no FIFO could be made";
    for (const std::string& name : names) {
        const Ending viewer = run("tileview", name + "{enter}x");
        EXPECT_EQ(viewer.status, 1) << name << ": " << describe(viewer);
        EXPECT_EQ(error_output(), "Error 75 occurred in tileview\n") << name;

        const Ending editor = run("tilepad", load_from(name) + take_shot() + "q");
        EXPECT_EQ(editor.status, 0) << name << ": " << describe(editor);
        EXPECT_EQ(shown(16, 55, 17), "Error 75 occurred") << name;

        const Ending wordtint = run("wordtint", "Y{enter}" + name + "{enter}x");
        EXPECT_EQ(wordtint.status, 1) << name << ": " << describe(wordtint);
        EXPECT_EQ(error_output(), "Error 75 occurred in wordtint\n") << name;
    }
}

// The editor's save onto a device or a FIFO writes through it and never puts a file in its place;
// a FIFO that nobody reads is refused at once.
TEST_F(SpecialFile, TheEditorSavesThroughADeviceOrAFifoAndLeavesItInPlace) {
    ASSERT_TRUE(make("PIPE", S_IFIFO));
    const Ending unread = run("tilepad", save_as("PIPE") + take_shot() + "q");
    EXPECT_EQ(unread.status, 0) << describe(unread);
    EXPECT_EQ(shown(16, 55, 17), "Error 57 occurred");

    const int reader = ::open((work / "PIPE").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const Ending read = run("tilepad", set_word(1, "PIPED") + save_as("PIPE") + take_shot() + "q");
    EXPECT_EQ(read.status, 0) << describe(read);
    EXPECT_EQ(shown(16, 55, 17), std::string(17, ' ')) << "no error";
    char bytes[64] = {};
    const ssize_t got = ::read(reader, bytes, sizeof bytes);
    ::close(reader);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), "PIPED,,,");
    EXPECT_TRUE(fs::is_fifo(work / "PIPE"));

    if (!make("NULL", S_IFCHR, ::makedev(1, 3))) GTEST_SKIP() << "this process may not make or open a device node here";
    const Ending device = run("tilepad", save_as("NULL") + take_shot() + "q");
    EXPECT_EQ(device.status, 0) << describe(device);
    EXPECT_EQ(shown(16, 55, 17), std::string(17, ' ')) << "no error";
    struct stat node{};
    ASSERT_EQ(::lstat((work / "NULL").c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode));
    EXPECT_EQ(node.st_rdev, ::makedev(1, 3));
    EXPECT_EQ(names_in(work), (std::vector<std::string>{"NULL", "PIPE"})) << "nothing else made";
}

}  // namespace
}  // namespace quillwork::testing
