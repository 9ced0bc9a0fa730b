// A process is named by its number and its start time (in clock ticks since the boot, as
// /proc/PID/stat gives it), so that a number used again by a later process is not taken for the
// one that made a temporary; the machine by a hash of the boot's id and the process namespace,
// so that no process of another boot, container or computer sharing the folder is judged by
// this one's process table. Without /proc nothing is swept.
#include "save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "paths.h"

namespace quillwork {

namespace {

constexpr std::string_view marker = ".quillwork-";
constexpr std::size_t longest_stem = 100;  // of the file's name in its temporaries' names
constexpr std::size_t suffix_length = 6;

// "." and the file's name (cut) and the marker: what every temporary of a save of it begins with.
std::string name_stem(const std::string& target) {
    return "." + base_of(target).substr(0, longest_stem) + std::string(marker);
}

// The first line of a small file (/proc's), without its line end; nullopt when it cannot be read.
std::optional<std::string> first_line(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return std::nullopt;
    std::string line;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '\n') line += static_cast<char>(c);
    const bool read = c == '\n' || !line.empty();
    std::fclose(file);
    if (!read) return std::nullopt;
    return line;
}

// The words of `text` between white space, from its word `first` (0 is the first).
std::string_view word_at(std::string_view text, int first) {
    std::size_t at = 0;
    for (int word = 0;; ++word) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (word == first || at == text.size()) return text.substr(at, end - at);
        at = end;
    }
}

// The start time of process `pid`, or nullopt when there is none of that number.
std::optional<unsigned long long> start_time(long pid) {
    const std::optional<std::string> line = first_line("/proc/" + std::to_string(pid) + "/stat");
    if (!line) return std::nullopt;
    const std::size_t name_end = line->rfind(')');  // the command's name may hold anything
    if (name_end == std::string::npos) return std::nullopt;
    // fields 3 to 21 (the state to the priority's end) are passed over; the 22nd is the start
    const std::string_view field = word_at(std::string_view(*line).substr(name_end + 1), 19);
    unsigned long long start = 0;
    if (field.empty() || std::from_chars(field.data(), field.data() + field.size(), start).ec != std::errc{})
        return std::nullopt;
    return start;
}

// Eight hex digits for this boot of this machine, in this process namespace; empty without /proc.
std::string machine_tag() {
    const std::string boot(word_at(first_line("/proc/sys/kernel/random/boot_id").value_or(""), 0));
    char space[64] = {};
    const ssize_t length = ::readlink("/proc/self/ns/pid", space, sizeof space - 1);
    if (boot.empty() || length <= 0) return "";
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : boot + std::string(space, static_cast<std::size_t>(length))) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char digits[9] = {};
    std::to_chars(digits, digits + 8, hash | 0x10000000u, 16);  // always eight digits
    return digits;
}

struct Maker {
    std::string machine;
    long pid = 0;
    unsigned long long start = 0;
};

// Found again in a child after fork(), which is another process.
const std::optional<Maker>& this_process() {
    static std::optional<Maker> maker;
    static long found_for = 0;
    if (found_for != ::getpid()) {
        found_for = ::getpid();
        const std::string machine = machine_tag();
        const auto start = start_time(found_for);
        maker = machine.empty() || !start ? std::nullopt : std::optional(Maker{machine, found_for, *start});
    }
    return maker;
}

template <typename Number>
bool take_number(std::string_view& text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '-') return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

// Who made the temporary named `rest` (its name after the stem), if it is named as ours are.
std::optional<Maker> maker_of(std::string_view rest) {
    Maker maker;
    if (rest.size() < 9 || rest[8] != '-') return std::nullopt;
    maker.machine = std::string(rest.substr(0, 8));
    rest.remove_prefix(9);
    if (!take_number(rest, maker.pid) || !take_number(rest, maker.start) || rest.size() != suffix_length) return std::nullopt;
    return maker;
}

}  // namespace

std::string temporary_prefix(const std::string& target) {
    std::string prefix = directory_of(target) + "/" + name_stem(target);
    if (const auto& maker = this_process())
        prefix += maker->machine + "-" + std::to_string(maker->pid) + "-" + std::to_string(maker->start) + "-";
    return prefix;
}

void sweep_stale_temporaries(const std::string& target) {
    const auto& self = this_process();
    if (!self) return;
    const std::string stem = name_stem(target);
    const int directory = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    DIR* listing = ::fdopendir(directory);
    if (listing == nullptr) {
        ::close(directory);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(stem)) continue;
        const auto maker = maker_of(name.substr(stem.size()));
        if (!maker || maker->machine != self->machine) continue;
        if (start_time(maker->pid) == maker->start) continue;  // still running
        struct stat info{};
        if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        ::unlinkat(directory, entry->d_name, 0);
    }
    ::closedir(listing);
}

}  // namespace quillwork
