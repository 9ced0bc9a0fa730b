// Saves made to fail for real, for the editor's picture (S) and wordtint's noun file: into a
// missing directory, a read-only one, onto a full disk (a 64 KiB tmpfs, and the file layer's
// ENOSPC seam) and with the program killed part way through. Each time the old file of that
// name stays byte for byte, the program names the error and goes on, and no temporary is left
// beside the file: a killed save's was never named (where the file system allows).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>

#include "child_run.h"
#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

// What a test needs to know of a program that saves: how it loads a file and saves what it
// loaded, where it shows a failed save, and files to load.
struct Saver {
    std::string program;
    std::string ending;  // added to a typed name: the noun file's ".DAT"
    // Keys that load `load`, save under `save` and take a {shot} just after the save, then end.
    std::string (*load_and_save)(const std::string& load, const std::string& save, const fs::path& shot);
    int message_row;     // where the shot shows a failed save's message
    int message_column;
    std::string old_file;    // the file of the saved name before the save
    std::string big_file;    // loaded and saved: more than one 64 KiB buffer of the file layer
    std::string small_file;  // loaded and saved by the next save, which succeeds; saved unchanged
};

std::string tilepad_keys(const std::string& load, const std::string& save, const fs::path& shot) {
    return load_from(load) + save_as(save) + "{shot " + shot.string() + "}q";
}

// The show ends at the first key; after a failed save an empty name gives up.
std::string wordtint_keys(const std::string& load, const std::string& save, const fs::path& shot) {
    return "Y{enter}" + load + "{enter}XY{enter}" + save + "{enter}{shot " + shot.string() + "}{enter}";
}

std::string noun_line(const std::string& first, const std::string& last, const std::string& numbers) {
    return "\"" + first + "\",\"" + last + "\"," + numbers + "\r\n";
}

const Saver savers[] = {
    {"tilepad", "", tilepad_keys, 16, 55, "OLD,,, 2 , 8 , 8 ,", full_picture_file(), "NEW,,, 3 , 12 , 12 ,"},
    // Ten thousand groups, the first one filled in: a noun file of about 150 kB.
    {"wordtint", ".DAT", wordtint_keys, 3, 1, " 1 \r\n" + noun_line("OLD", "FILE", "1,94,1,142"),
     " 10000 \r\n" + noun_line("CAT", "DOG", "1,94,3,134"), " 1 \r\n" + noun_line("NEW", "FILE", "2,94,1,142")},
};

enum class Kind { missing_directory, read_only_directory, full_disk, no_space_seam, killed };

struct Fault {
    std::string name;
    Kind kind;
    std::string message;  // on the screen after the failed save; none when the program is killed
};

const Fault faults[] = {
    {"missing_directory", Kind::missing_directory, "Error 76 occurred"},
    {"read_only_directory", Kind::read_only_directory, "Error 75 occurred"},
    {"full_disk", Kind::full_disk, "Error 61 occurred"},
    {"no_space_seam", Kind::no_space_seam, "Error 61 occurred"},
    {"killed_mid_save", Kind::killed, ""},
};

// A 64 KiB tmpfs on a directory while it lives, when this process may mount one.
class SmallDisk {
public:
    explicit SmallDisk(fs::path directory)
        : directory_(std::move(directory)), mounted_(::mount("tmpfs", directory_.c_str(), "tmpfs", 0, "size=64k") == 0) {}
    ~SmallDisk() {
        if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    fs::path directory_;
    bool mounted_;
};

// Cases print as their names in the list of tests.
void PrintTo(const Saver& saver, std::ostream* out) { *out << saver.program; }
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SaveFault : public ::testing::TestWithParam<std::tuple<Saver, Fault>> {};

// The sizes of the named temporaries of `file` in `directory`.
std::vector<std::uintmax_t> temporary_sizes_in(const fs::path& directory, const std::string& file) {
    std::vector<std::uintmax_t> sizes;
    for (const std::string& name : names_in(directory))
        if (name.starts_with("." + file + ".quillwork-")) sizes.push_back(fs::file_size(directory / name));
    return sizes;
}

// The sizes of the files that process `pid` holds open in `directory` without a name there
// (the system shows each as "DIRECTORY/#INODE (deleted)").
std::vector<std::uintmax_t> unnamed_files_open_in(pid_t pid, const fs::path& directory) {
    std::vector<std::uintmax_t> sizes;
    const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : fs::directory_iterator(descriptors)) {
        std::error_code unreadable;
        const std::string names = fs::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && names.starts_with(directory.string() + "/#") && names.ends_with(" (deleted)"))
            sizes.push_back(fs::file_size(entry.path()));
    }
    return sizes;
}

// Whether the file system of `directory` gives the unnamed temporaries that saves use first.
bool has_unnamed_files(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST_P(SaveFault, LeavesTheOldFileAndNoTemporary) {
    const auto& [saver, fault] = GetParam();
    const TemporaryDirectory scratch("quillwork-save-fault");
    const fs::path work = scratch.path() / "work", notes = scratch.path() / "notes", folder = work / "folder";
    fs::create_directories(notes);
    fs::permissions(notes, fs::perms::all);
    fs::create_directories(work);
    const std::string file = "PIC" + saver.ending;
    write_bytes(work / ("BIG" + saver.ending), saver.big_file);
    write_bytes(work / ("SMALL" + saver.ending), saver.small_file);

    std::optional<SmallDisk> disk;
    if (fault.kind != Kind::missing_directory) fs::create_directory(folder);
    if (fault.kind == Kind::full_disk) {
        disk.emplace(folder);
        if (!disk->mounted()) GTEST_SKIP() << "this process may not mount a tmpfs; the ENOSPC seam case stands in";
    }
    if (fault.kind != Kind::missing_directory) write_bytes(folder / file, saver.old_file);
    const bool unnamed = fault.kind != Kind::missing_directory && has_unnamed_files(folder);

    ChildLaunch failing{saver.program, work, notes, saver.load_and_save("BIG", "folder/PIC", notes / "saved.txt"), {}, false};
    if (fault.kind == Kind::read_only_directory) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        failing.unprivileged = true;
    }
    if (fault.kind == Kind::no_space_seam) failing.environment = {{"QUILLWORK_FILE_FAULT", "enospc@65536"}};
    if (fault.kind == Kind::killed) failing.environment = {{"QUILLWORK_FILE_FAULT", "stop@1"}};

    const auto child = start_headless(failing);
    std::vector<std::string> left_by_the_kill;  // none where the file system has unnamed files
    if (fault.kind == Kind::killed) {
        ASSERT_TRUE(child->wait_for_stop()) << "the program ended before its save was part way";
        // Stopped after the first 64 KiB buffer of the file went out: the temporary holds it,
        // an unnamed file that only the program has open, or a named one beside the file.
        const std::vector<std::uintmax_t> temporary_sizes =
            unnamed ? unnamed_files_open_in(child->pid(), folder) : temporary_sizes_in(folder, file);
        const std::string during = file_bytes(folder / file);
        child->send(SIGKILL);
        const Ending end = child->wait();
        ASSERT_EQ(end.signal, SIGKILL) << describe(end);
        EXPECT_EQ(temporary_sizes, std::vector<std::uintmax_t>{65536}) << "one temporary while the save is under way";
        EXPECT_EQ(during, saver.old_file) << "the old file while the save is under way";
        for (const std::string& name : names_in(folder))
            if (name != file) left_by_the_kill.push_back(name);
        if (unnamed) {
            EXPECT_EQ(names_in(folder), std::vector<std::string>{file}) << "the killed save left nothing behind";
        } else {
            EXPECT_EQ(left_by_the_kill.size(), 1u) << "the killed save's named temporary";
        }
    } else {
        const Ending end = child->wait();
        ASSERT_EQ(end.status, 0) << describe(end) << ": " << file_bytes(notes / "stderr.txt");
        const std::string shown =
            read_dump(notes / "saved.txt").text(saver.message_row, saver.message_column, static_cast<int>(fault.message.size()));
        EXPECT_EQ(shown, fault.message);
        if (fault.kind == Kind::missing_directory) {
            EXPECT_FALSE(fs::exists(folder)) << "the save made no directory";
        } else {
            EXPECT_EQ(names_in(folder), std::vector<std::string>{file}) << "no temporary is left by the failed save";
        }
    }
    if (fault.kind != Kind::missing_directory) {
        EXPECT_EQ(file_bytes(folder / file), saver.old_file) << "the old file, byte for byte";
    }
    std::vector<std::string> beside = {"BIG" + saver.ending, "SMALL" + saver.ending};
    if (fault.kind != Kind::missing_directory) beside.push_back("folder");
    EXPECT_EQ(names_in(work), beside) << "nothing new beside the loaded files";

    // The next save, with the fault mended, replaces the file and leaves no temporary behind.
    if (fault.kind == Kind::missing_directory) fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    const ChildLaunch next{saver.program, work, notes, saver.load_and_save("SMALL", "folder/PIC", notes / "next.txt"), {}, false};
    const Ending end = run_to_end(next);
    ASSERT_EQ(end.status, 0) << describe(end) << ": " << file_bytes(notes / "stderr.txt");
    EXPECT_EQ(file_bytes(folder / file), saver.small_file);
    std::vector<std::string> after = left_by_the_kill;  // no save deletes what another made
    after.push_back(file);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(names_in(folder), after) << "no temporary of the next save";
}

std::string case_name(const ::testing::TestParamInfo<SaveFault::ParamType>& info) {
    return std::get<0>(info.param).program + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFault, ::testing::Combine(::testing::ValuesIn(savers), ::testing::ValuesIn(faults)),
                         case_name);

}  // namespace
}  // namespace quillwork::testing
