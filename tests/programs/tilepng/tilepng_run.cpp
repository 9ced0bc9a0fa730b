// Test support for tilepng: the tool run with arguments in a directory of its own, as a user
// would run it, and its PNG read back by libpng as grey levels, lit where not black.
#include "tilepng_run.h"

#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace quillwork::testing {

namespace {

// Runs tilepng as a child process in a fresh temporary directory and turns the PNG files it leaves
// into dumps. The input files are written first; then the child is forked, waited for, and its
// exit status and two output streams are gathered into the returned run. That run shares ownership
// of the directory, so pictures and file names can be read from it only while a copy of the run
// lives.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Any grey other than 0 counts as lit, however dark: a row of greys 0, 7, 255 becomes "011".
Dump read_png(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error(path.string() + " is not a readable PNG: " + image.message);
    // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE works from it. Grey
    // takes one byte a pixel, and the row stride of 0 passed below packs rows without gaps, which
    // the index y * width + x relies on.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr))
        throw std::runtime_error(path.string() + " cannot be read whole: " + image.message);
    Dump dump;
    dump.mode = 2;
    dump.width = static_cast<int>(image.width);
    dump.height = static_cast<int>(image.height);
    for (std::size_t y = 0; y < image.height; ++y) {
        std::string row(image.width, '0');
        for (std::size_t x = 0; x < image.width; ++x)
            if (grey[y * image.width + x] != 0) row[x] = '1';
        dump.pixel_rows.push_back(std::move(row));
    }
    return dump;
}

Dump TilepngRun::image(const std::string& name) const { return read_png(directory() / name); }

// Directory iteration has no fixed order, so the names are sorted to compare reliably. A
// subdirectory appears as one name and is not entered.
std::vector<std::string> TilepngRun::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TilepngRun run_tilepng(const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& files,
                       long file_size_limit) {
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillwork-tilepng-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test directory");
    TilepngRun run;
    // The deleter runs when the last copy of the run goes. Passing an error code keeps a failed
    // removal from throwing out of it.
    run.directory_ = std::shared_ptr<std::filesystem::path>(new std::filesystem::path(pattern), [](std::filesystem::path* dir) {
        std::error_code ignored;
        if (std::getenv("QUILLWORK_KEEP_TEST_FILES") == nullptr) std::filesystem::remove_all(*dir, ignored);
        delete dir;
    });
    const std::filesystem::path& dir = run.directory();
    for (const auto& [name, bytes] : files) write_file(dir / name, bytes);
    // Its outputs go beside the run's directory, so that they never count among its files.
    const std::string output_path = dir.string() + ".out", error_path = dir.string() + ".err";

    const std::string executable = program_path("tilepng");
    // These pointers borrow from executable and arguments, which both stay alive until execv. The
    // list must end in a null pointer.
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start tilepng");
    if (child == 0) {
        // The child leaves through _exit, so it never runs the parent's destructors, which would
        // delete the directory under test.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        ::dup2(::open("/dev/null", O_RDONLY), 0);
        ::dup2(::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        // Zero or less sets no limit. The limit survives execv and also covers the redirected
        // output and error files.
        if (file_size_limit > 0) {
            const rlimit limit{static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(60);
        ::execv(executable.c_str(), argv.data());
        ::_exit(127);
    }
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    // A child killed by a signal gives 128 plus its number: the 60-second alarm, signal 14, gives
    // 142.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    run.output = file_bytes(output_path);
    run.error_output = file_bytes(error_path);
    std::filesystem::remove(output_path);
    std::filesystem::remove(error_path);
    return run;
}

}  // namespace quillwork::testing
