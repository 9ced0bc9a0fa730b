// The rescues' memory. A line is appended whole with one write (O_APPEND), so two programs
// ending at once leave both lines; a path with a line end in it is not remembered.
#include "rescue_notices.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "window_memory.h"

namespace quillwork {

namespace {

std::string memory_file(const std::string& program_name) {
    const std::string folder = state_directory();
    return folder.empty() ? folder : folder + "/" + program_name + ".rescued";
}

}  // namespace

void remember_rescue(const std::string& program_name, const KeptWork& kept) {
    const std::string file = memory_file(program_name);
    if (file.empty() || kept.host_path.find('\n') != std::string::npos || kept.what.find_first_of("\t\n") != std::string::npos)
        return;
    std::error_code ignored;
    std::filesystem::create_directories(state_directory(), ignored);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string line = kept.what + "\t" + kept.host_path + "\n";
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

std::vector<KeptWork> take_remembered_rescues(const std::string& program_name) {
    std::vector<KeptWork> rescues;
    const std::string file = memory_file(program_name);
    if (file.empty()) return rescues;
    std::ifstream in(file);
    if (!in) return rescues;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        KeptWork kept{line.substr(0, tab), line.substr(tab + 1)};
        std::error_code ignored;
        if (std::filesystem::is_regular_file(kept.host_path, ignored)) rescues.push_back(std::move(kept));
    }
    in.close();
    std::remove(file.c_str());
    return rescues;
}

}  // namespace quillwork
