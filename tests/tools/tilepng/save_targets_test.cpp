// Where tilepng's image goes when its name is not a plain file: through a symbolic link to the
// file it names, the link kept; through a FIFO or a device node, which stay in place; never
// into a FIFO with no reader, which is an error at once; with the owner of an image it
// replaces. And a picture file that could never end or never open is refused at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tile_pattern_table.h"
#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

const std::string picture = "CAT,DOG,EMU, 21 , 344 , 192 ,";

TEST(SaveTargets, AnImageThroughASymbolicLinkGoesToTheFileItNames) {
    // The link's relative target is resolved from the link's own directory, so it leads to
    // images/real.png, which already holds bytes for the image to replace.
    const auto run = run_tilepng({"picture.txt", "-o", "link.png"}, {{"picture.txt", picture}, {"images/real.png", "old"}},
                                 0, [](const fs::path& directory) { fs::create_symlink("images/real.png", directory / "link.png"); });
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_TRUE(fs::is_symlink(run.directory() / "link.png"));
    EXPECT_EQ(run.image("images/real.png").pattern(344, 192), tool_interiors[21]);
    EXPECT_EQ(names_in(run.directory() / "images"), std::vector<std::string>{"real.png"}) << "no temporary left";
}

TEST(SaveTargets, AnImageOntoAFifoOrADeviceIsWrittenThroughIt) {
    int reader = -1;
    const auto read = run_tilepng({"picture.txt", "-o", "pipe"}, {{"picture.txt", picture}}, 0, [&](const fs::path& directory) {
        ASSERT_EQ(::mkfifo((directory / "pipe").c_str(), 0666), 0);
        // The read end has to be open before tilepng starts. O_NONBLOCK lets this open return
        // though no writer exists yet, and O_CLOEXEC keeps the descriptor out of the child, which
        // would otherwise count as a reader of its own pipe.
        reader = ::open((directory / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    });
    // A failed ASSERT in the lambda above leaves only the lambda, so a FIFO that could not be made
    // is caught here by the -1 still in reader.
    ASSERT_GE(reader, 0);
    char head[8] = {};
    // The bytes wait in the pipe after tilepng has ended because this read end stayed open. Nobody
    // reads before that, so the whole image has to fit the pipe's buffer.
    const ssize_t got = ::read(reader, head, sizeof head);
    ::close(reader);
    EXPECT_EQ(read.status, 0) << read.error_output;
    // read gives -1 on failure; raised to 0 it yields an empty string and a failed comparison
    // instead of a huge length.
    EXPECT_EQ(std::string(head, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(fs::is_fifo(read.directory() / "pipe"));

    // With no read end open, a non-blocking open for writing fails with ENXIO, whose text is
    // expected below; a blocking one would wait for a reader.
    const auto unread = run_tilepng({"picture.txt", "-o", "pipe"}, {{"picture.txt", picture}}, 0,
                                    [](const fs::path& directory) { ::mkfifo((directory / "pipe").c_str(), 0666); });
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.error_output, "tilepng: pipe: cannot write the image: No such device or address\n");
    EXPECT_TRUE(fs::is_fifo(unread.directory() / "pipe"));

    bool made = false;
    const auto device = run_tilepng({"picture.txt", "-o", "null"}, {{"picture.txt", picture}}, 0, [&](const fs::path& directory) {
        made = ::mknod((directory / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    });
    // Skipping returns from the test here, after the FIFO checks above have already run.
    if (!made) GTEST_SKIP() << "this process may not make a device node";
    if (device.status != 0 && device.error_output.find("Permission denied") != std::string::npos)
        GTEST_SKIP() << "device nodes cannot be opened on this file system";
    EXPECT_EQ(device.status, 0) << device.error_output;
    struct stat node{};
    ASSERT_EQ(::lstat((device.directory() / "null").c_str(), &node), 0);
    EXPECT_TRUE(S_ISCHR(node.st_mode)) << "the device node is still there, not an image in its place";
    EXPECT_EQ(node.st_rdev, ::makedev(1, 3));
}

TEST(SaveTargets, AnImageItReplacesKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const auto run = run_tilepng({"picture.txt", "-o", "picture.png"}, {{"picture.txt", picture}, {"picture.png", "old"}}, 0,
                                 [](const fs::path& directory) { ::chown((directory / "picture.png").c_str(), 65534, 65534); });
    ASSERT_EQ(run.status, 0) << run.error_output;
    struct stat image{};
    ASSERT_EQ(::stat((run.directory() / "picture.png").c_str(), &image), 0);
    EXPECT_EQ(image.st_uid, 65534u);
    EXPECT_EQ(image.st_gid, 65534u);
    // An untouched old file would also pass the owner checks; a readable image 640 wide shows that
    // it was replaced.
    EXPECT_EQ(run.image("picture.png").width, 640);
}

TEST(SaveTargets, APictureFileThatIsNotARegularFileIsRefusedAtOnce) {
    // Nobody ever writes to this FIFO, so a plain blocking open for reading would hang until the
    // run's time limit.
    const auto run = run_tilepng({"pipe", "-o", "picture.png"}, {}, 0,
                                 [](const fs::path& directory) { ::mkfifo((directory / "pipe").c_str(), 0666); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error_output, "tilepng: pipe: Error 75 occurred (not a regular file, or access refused)\n");
    EXPECT_EQ(run.names(), std::vector<std::string>{"pipe"}) << "no image";
}

}  // namespace
}  // namespace quillwork::testing
