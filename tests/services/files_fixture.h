// A machine with a fresh directory of its own, for the tests of the text files and of saves:
// files put and read back by name, the directory's entries, a save of a text, and an action
// run in a child process (for limits, or a user to run as).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "machine_fixture.h"
#include "program_run.h"
#include "quillwork/files.h"

namespace quillwork::testing {

class FilesTest : public MachineTest {
protected:
    FilesTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillwork-files-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    ~FilesTest() override {
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, std::string_view bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string bytes(const std::string& name) const { return file_bytes(path(name)); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void save(const std::string& name, std::string_view text) {
        open_text_file(path(name), FileMode::output, 1);
        write_item(1, text);
        close_file(1);
    }

    // Runs `action` in a child process on this machine and returns the service error it
    // raised (0 for none), closing files as a fatal error does; `prepare` runs in the child
    // first (limits, a user to run as).
    int error_in_child(const std::function<void()>& prepare, const std::function<void()>& action) {
        const pid_t child = ::fork();
        if (child == 0) {
            prepare();
            const int error = error_of(action);
            machine().close_all_files(false);  // as the error report does
            ::_exit(error);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
    }

    std::filesystem::path dir_;
};

}  // namespace quillwork::testing
