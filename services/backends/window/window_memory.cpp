// The window's memory. The file is a few "name numbers" lines (size W H, position X Y,
// full_screen 0|1); anything else in it is ignored, and a size outside what a window can have
// makes the file count as absent. It is replaced through a temporary file and a rename, so
// two programs ending at once leave one whole file. Places are flock()ed files place-N.lock.
#include "window_memory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillwork {

namespace {

constexpr int place_count = 16;
constexpr int largest_side = 16384;

std::optional<WindowPlace> read_place(const std::string& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    WindowPlace place;
    bool sized = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "size") sized = static_cast<bool>(words >> place.width >> place.height);
        else if (name == "position") words >> place.x >> place.y;
        else if (name == "full_screen") words >> place.full_screen;
    }
    const auto usable = [](int side) { return side > 0 && side <= largest_side; };
    if (!sized || !usable(place.width) || !usable(place.height)) return std::nullopt;
    return place;
}

}  // namespace

std::string state_directory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/quillwork";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/quillwork";
    return {};
}

WindowMemory::WindowMemory(const std::string& program_name) : directory_(state_directory()) {
    if (directory_.empty()) return;
    file_ = directory_ + "/" + program_name + ".window";
    recalled_ = read_place(file_);
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    for (int number = 0; number < place_count; ++number) {
        const std::string lock = directory_ + "/place-" + std::to_string(number) + ".lock";
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;  // nowhere to keep places: every window takes the first
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            place_lock_ = fd;
            place_number_ = number;
            return;
        }
        ::close(fd);
    }
    place_number_ = place_count;  // more windows than places: they still step aside
}

WindowMemory::~WindowMemory() {
    if (place_lock_ >= 0) ::close(place_lock_);
}

void WindowMemory::remember(const WindowPlace& place) const {
    if (directory_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    const std::string temporary = file_ + "." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "size " << place.width << ' ' << place.height << "\nposition " << place.x << ' ' << place.y
            << "\nfull_screen " << (place.full_screen ? 1 : 0) << '\n';
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), file_.c_str()) != 0) std::remove(temporary.c_str());
}

WindowPlace fitted_into(WindowPlace place, const DesktopArea& desktop, int frame_height, int smallest_width,
                        int smallest_height) {
    place.width = std::clamp(place.width, smallest_width, std::max(smallest_width, desktop.width));
    place.height = std::clamp(place.height, smallest_height, std::max(smallest_height, desktop.height - frame_height));
    place.x = std::clamp(place.x, desktop.x, std::max(desktop.x, desktop.x + desktop.width - place.width));
    place.y = std::clamp(place.y, desktop.y, std::max(desktop.y, desktop.y + desktop.height - frame_height - place.height));
    return place;
}

}  // namespace quillwork
