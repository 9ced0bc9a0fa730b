// A save keeps what the replaced file's ACL and extended attributes say: the users an ACL names
// keep their access, the group gets no more than it had, notes in user.* attributes stay, and an
// ACL the directory would give a new file by default is not put on a file that had none. The
// files are made in the build directory, whose file system keeps ACLs and user attributes where
// /tmp (a tmpfs) may not; a test is skipped only where the file system refuses them.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file_save.h"
#include "files_fixture.h"

namespace quillwork::testing {
namespace {

// What a command printed on standard output, or nullopt where it failed.
std::optional<std::string> output_of(const std::string& command) {
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    std::array<char, 4096> chunk{};
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) text.append(chunk.data(), got);
    return ::pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

class SaveAttributes : public FilesTest {
protected:
    SaveAttributes() {
        std::filesystem::remove_all(dir_);
        std::string pattern = QUILLWORK_BUILD_DIR "/save-attributes-XXXXXX";
        dir_ = ::mkdtemp(pattern.data());
    }
    void SetUp() override {
        ASSERT_TRUE(allowed("command -v setfacl getfacl setfattr getfattr"))
            << "the tests of saves need setfacl, getfacl, setfattr and getfattr (Debian packages acl and attr)";
    }
    std::optional<std::string> acl_of(const std::string& name) const {
        return output_of("getfacl --omit-header --absolute-names " + quoted(path(name)));
    }
    mode_t mode_of(const std::string& name) const {
        struct stat info{};
        EXPECT_EQ(::stat(path(name).c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    // Runs a command on the test's files; false where the file system refuses what it does.
    bool allowed(const std::string& command) const { return output_of(command).has_value(); }
};

TEST_F(SaveAttributes, AFileWithAnAclKeepsItAndItsAttributesAndTheGroupGainsNothing) {
    put("picture", "old");
    ASSERT_EQ(::chmod(path("picture").c_str(), 0640), 0);
    if (!allowed("setfacl -m u:nobody:rw,g::r " + quoted(path("picture"))))
        GTEST_SKIP() << "the file system of " << dir_ << " refuses ACLs";
    if (!allowed("setfattr -n user.origin -v downloaded " + quoted(path("picture"))))
        GTEST_SKIP() << "the file system of " << dir_ << " refuses user attributes";
    const auto before = acl_of("picture");
    ASSERT_TRUE(before);
    ASSERT_NE(before->find("user:nobody:rw-"), std::string::npos) << *before;
    ASSERT_NE(before->find("group::r--"), std::string::npos) << *before;
    ASSERT_EQ(mode_of("picture"), 0660u) << "under the ACL the group bits are its mask";

    for (const bool unnamed : {true, false}) {
        int error = 0;
        auto saving = FileSave::begin(path("picture"), error, unnamed);
        ASSERT_NE(saving, nullptr) << std::strerror(error);
        ASSERT_TRUE(saving->write("new", 3));
        ASSERT_TRUE(saving->finish()) << std::strerror(errno);
        saving.reset();
        EXPECT_EQ(bytes("picture"), "new");
        EXPECT_EQ(acl_of("picture"), before) << "unnamed temporary: " << unnamed;
        EXPECT_EQ(mode_of("picture"), 0660u);
        EXPECT_EQ(output_of("getfattr --only-values -n user.origin " + quoted(path("picture"))), "downloaded")
            << "unnamed temporary: " << unnamed;
    }
    save("picture", "through the machine's files");
    EXPECT_EQ(acl_of("picture"), before);
    EXPECT_EQ(entries(), std::vector<std::string>{"picture"});
}

TEST_F(SaveAttributes, AFileWithoutAnAclGetsNoneFromItsDirectorysDefault) {
    if (!allowed("setfacl -d -m u:nobody:rwx " + quoted(dir_.string())))
        GTEST_SKIP() << "the file system of " << dir_ << " refuses ACLs";
    put("picture", "old");
    ASSERT_TRUE(allowed("setfacl -b " + quoted(path("picture"))));
    ASSERT_EQ(::chmod(path("picture").c_str(), 0640), 0);
    const auto before = acl_of("picture");
    ASSERT_TRUE(before);
    ASSERT_EQ(before->find("nobody"), std::string::npos) << *before;

    save("picture", "new");
    EXPECT_EQ(bytes("picture"), "new");
    EXPECT_EQ(acl_of("picture"), before) << "nobody was never given the file";
    EXPECT_EQ(mode_of("picture"), 0640u);
}

}  // namespace
}  // namespace quillwork::testing
