// Saves onto what is not a plain new or regular file, and the temporaries saves make: a FIFO
// and a character device written through, never replaced; a block device refused; symbolic
// links followed and kept; hard links; the owner and group kept, setuid never carried;
// temporaries that no one sees, that a save never takes from anyone else, and that a killed
// save leaves only until the file's next save; and files to
// read that could never end or never open, refused at once. Device nodes and FIFOs are made
// in the test's own directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "file_save.h"
#include "files_fixture.h"
#include "quillwork/files.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

class FileSaves : public FilesTest {
protected:
    struct stat status_of(const std::string& name) const {
        struct stat info{};
        EXPECT_EQ(::lstat(path(name).c_str(), &info), 0) << name;
        return info;
    }
    // A device node made here, or false where this process may not make or open one.
    bool make_device(const std::string& name, mode_t kind, dev_t device) const {
        if (::mknod(path(name).c_str(), kind | 0666, device) != 0) return false;
        if (kind == S_IFBLK) return true;  // never opened
        const int fd = ::open(path(name).c_str(), O_RDWR | O_CLOEXEC);  // a file system mounted nodev refuses
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    // Whether this directory's file system gives unnamed temporaries.
    bool has_unnamed_files() const {
        const int fd = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
};

std::string read_all(int fd) {
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
}

TEST_F(FileSaves, AFifoIsWrittenThroughAndStaysAFifo) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    EXPECT_EQ(error_of([&] { save("pipe", "nobody reads"); }), 57) << "a FIFO nobody reads is refused at once";

    const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(error_of([&] { save("pipe", "through the pipe"); }), 0);
    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    EXPECT_EQ(read_all(reader), "through the pipe");
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(status_of("pipe").st_mode));
    EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
}

// The reader goes away while the save writes: the save fails, and the program lives on.
TEST_F(FileSaves, AFifoWhoseReaderGoesIsAFailedSaveNotABrokenPipeSignal) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    open_text_file(path("pipe"), FileMode::output, 1);
    ::close(reader);
    EXPECT_EQ(error_of([] {
                  write_item(1, std::string(100000, 'p'));
                  close_file(1);
              }),
              57);
    m().close_all_files(false);
    EXPECT_TRUE(S_ISFIFO(status_of("pipe").st_mode));
}

TEST_F(FileSaves, ACharacterDeviceIsWrittenThroughAndABlockDeviceRefused) {
    if (!make_device("null", S_IFCHR, ::makedev(1, 3)))
        GTEST_SKIP() << "this process may not make or open a device node here";
    EXPECT_EQ(error_of([&] { save("null", std::string(100000, 'n')); }), 0);
    const struct stat null = status_of("null");
    EXPECT_TRUE(S_ISCHR(null.st_mode));
    EXPECT_EQ(null.st_rdev, ::makedev(1, 3)) << "the very node, not a file in its place";

    ASSERT_TRUE(make_device("disk", S_IFBLK, ::makedev(4095, 4095)));  // no such disk, should a bug open it
    EXPECT_EQ(error_of([&] { save("disk", "never"); }), 75);
    EXPECT_TRUE(S_ISBLK(status_of("disk").st_mode));
    EXPECT_EQ(entries(), (std::vector<std::string>{"disk", "null"}));
}

// Reading needs a regular file: one that never ends or never opens is refused at once.
TEST_F(FileSaves, AFileToReadMustBeARegularFile) {
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    EXPECT_EQ(error_of([&] { open_text_file(path("pipe"), FileMode::input, 1); }), 75) << "a FIFO with no writer";
    if (make_device("zero", S_IFCHR, ::makedev(1, 5))) {
        EXPECT_EQ(error_of([&] { open_text_file(path("zero"), FileMode::input, 1); }), 75) << "a device that never ends";
    }
    fs::create_symlink("pipe", dir_ / "link");
    EXPECT_EQ(error_of([&] { open_text_file(path("link"), FileMode::input, 1); }), 75) << "a link to the FIFO";
    EXPECT_EQ(m().channels[1], nullptr);
}

TEST_F(FileSaves, ASaveThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink) {
    fs::create_directory(dir_ / "sub");
    const struct {
        std::string link;
        std::string names;  // what the link holds
        std::string file;   // the file it names, from the test's directory
    } cases[] = {
        {"beside", "real", "real"},
        {"into", "sub/deep", "sub/deep"},
        {"sub/back", "../up", "up"},
        {"absolute", (dir_ / "sub/far").string(), "sub/far"},
        {"chain", "beside", "real"},
        {"dangling", "made", "made"},
    };
    for (const auto& c : cases) {
        if (c.names != "made" && c.names != "beside") put(c.file, "old");
        fs::create_symlink(c.names, dir_ / c.link);
    }
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { save(c.link, "new by " + c.link); }), 0) << c.link;
        EXPECT_EQ(bytes(c.file), "new by " + c.link) << c.link;
        EXPECT_TRUE(fs::is_symlink(dir_ / c.link)) << c.link << " is still a link";
        EXPECT_EQ(fs::read_symlink(dir_ / c.link).string(), c.names) << c.link;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"absolute", "beside", "chain", "dangling", "into", "made", "real", "sub", "up"}))
        << "no temporary left";

    fs::create_symlink("loop", dir_ / "loop");
    EXPECT_EQ(error_of([&] { save("loop", "never"); }), 76) << "a link to itself";
}

// A save puts a new file in place of the name it was given: other hard links to the old file
// keep the old contents.
TEST_F(FileSaves, AHardLinkedFileIsSplitBySaving) {
    put("picture", "old");
    fs::create_hard_link(dir_ / "picture", dir_ / "other name");
    save("picture", "new");
    EXPECT_EQ(bytes("picture"), "new");
    EXPECT_EQ(bytes("other name"), "old");
    EXPECT_EQ(status_of("other name").st_nlink, 1u);
}

TEST_F(FileSaves, ASaveKeepsTheOwnerAndGroupAndNeverCarriesSetuidOrSetgid) {
    put("picture", "old");
    ASSERT_EQ(::chmod(path("picture").c_str(), 06754), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path("picture").c_str(), 65534, 65534), 0);
    }
    save("picture", "new");
    const struct stat saved = status_of("picture");
    EXPECT_EQ(saved.st_mode & 07777, 0754u);
    if (::geteuid() != 0) GTEST_SKIP() << "only root can save a file that another user owns";
    EXPECT_EQ(saved.st_uid, 65534u);
    EXPECT_EQ(saved.st_gid, 65534u);
}

// While a save is under way no temporary shows beside the file, so a save killed there leaves
// none; where the file system has no unnamed files, the temporary is named, and removed when
// the save ends either way.
TEST_F(FileSaves, ASaveInProgressShowsNoTemporary) {
    put("picture", "old");
    if (!has_unnamed_files()) GTEST_SKIP() << "this file system has no unnamed files";
    open_text_file(path("picture"), FileMode::output, 1);
    write_item(1, std::string(100000, 'n'));  // past the first buffer: bytes are in the temporary
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
    EXPECT_EQ(bytes("picture"), "old");
    close_file(1);
    EXPECT_EQ(bytes("picture"), std::string(100000, 'n'));
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
}

TEST_F(FileSaves, WithoutUnnamedFilesTheTemporaryIsNamedAndOnlyWhileTheSaveLasts) {
    put("picture", "old");
    for (const bool finished : {false, true}) {
        int error = 0;
        auto saving = FileSave::begin(path("picture"), error, false);
        ASSERT_NE(saving, nullptr) << std::strerror(error);
        ASSERT_TRUE(saving->write("new", 3));
        const std::vector<std::string> during = entries();
        ASSERT_EQ(during.size(), 2u);
        EXPECT_TRUE(during[0].starts_with(".picture.quillwork-")) << during[0];
        if (finished) {
            ASSERT_TRUE(saving->finish()) << std::strerror(errno);
        }
        saving.reset();
        EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
        EXPECT_EQ(bytes("picture"), finished ? "new" : "old");
    }
}

// A save killed while its temporary has a name leaves it; the next save of that file removes it,
// and nothing else: not a user's file of a like name, not the temporary a killed save of another
// file left, not those of saves still under way in this process or another.
TEST_F(FileSaves, ATemporaryAKilledSaveLeftIsRemovedByTheFilesNextSave) {
    put("picture", "old");
    put("other", "other");
    put(".picture.quillwork-abcdef", "a user's own file");
    const auto temporaries_of = [&](const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& entry : entries())
            if (entry.starts_with("." + name + ".quillwork-") && entry != ".picture.quillwork-abcdef") found.push_back(entry);
        return found;
    };
    // A child that begins a named save, then waits for a byte on `hold` (or is killed at once).
    const auto saving_child = [&](const std::string& name, int ready, int hold) {
        const pid_t child = ::fork();
        if (child == 0) {
            int error = 0;
            auto saving = FileSave::begin(path(name), error, false);
            if (saving == nullptr || !saving->write("partial", 7)) ::_exit(1);
            if (hold < 0) ::raise(SIGKILL);
            char byte = 0;
            if (::write(ready, "r", 1) != 1 || ::read(hold, &byte, 1) < 0) ::_exit(1);
            saving.reset();
            ::_exit(0);
        }
        return child;
    };
    for (const std::string name : {"picture", "other"}) {
        int status = 0;
        ASSERT_EQ(::waitpid(saving_child(name, -1, -1), &status, 0) > 0 && WIFSIGNALED(status), true);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }
    const std::vector<std::string> killed = temporaries_of("picture"), killed_other = temporaries_of("other");
    ASSERT_EQ(killed.size(), 1u);
    ASSERT_EQ(killed_other.size(), 1u);

    int ready[2], hold[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t other_saver = saving_child("picture", ready[1], hold[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other process's save is under way";
    int error = 0;
    auto own = FileSave::begin(path("picture"), error, false);
    ASSERT_NE(own, nullptr) << std::strerror(error);
    std::vector<std::string> under_way = temporaries_of("picture");
    std::erase(under_way, killed[0]);
    ASSERT_EQ(under_way.size(), 2u);

    save("picture", "new");
    EXPECT_EQ(bytes("picture"), "new");
    EXPECT_EQ(temporaries_of("picture"), under_way) << "the killed save's temporary gone, the others' kept";
    EXPECT_EQ(temporaries_of("other"), killed_other);
    EXPECT_EQ(bytes(".picture.quillwork-abcdef"), "a user's own file");

    own.reset();
    ASSERT_EQ(::write(hold[1], "g", 1), 1);
    int status = 0;
    ::waitpid(other_saver, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : {ready[0], ready[1], hold[0], hold[1]}) ::close(fd);
    EXPECT_EQ(temporaries_of("picture"), std::vector<std::string>{});
}

// No save deletes anything but what it made: a file that happens to look like a temporary is
// left alone, and two programs saving one file at once both succeed, again and again.
TEST_F(FileSaves, ASaveDeletesNothingButWhatItMade) {
    put(".picture.quillwork-abcdef", "a user's own file");
    save("picture", "new");
    EXPECT_EQ(bytes(".picture.quillwork-abcdef"), "a user's own file");

    const auto save_often = [&](const std::string& text) {
        for (int n = 0; n < 300; ++n) save("picture", text);
    };
    const pid_t other = ::fork();
    if (other == 0) ::_exit(error_of([&] { save_often("from the other"); }));
    EXPECT_EQ(error_of([&] { save_often("from this one"); }), 0);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other's saves ended with error " << WEXITSTATUS(status);
    EXPECT_TRUE(bytes("picture") == "from the other" || bytes("picture") == "from this one") << bytes("picture");
    EXPECT_EQ(entries(), (std::vector<std::string>{".picture.quillwork-abcdef", "picture"}));
}

}  // namespace
}  // namespace quillwork::testing
