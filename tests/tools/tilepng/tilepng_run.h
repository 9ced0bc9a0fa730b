// Running the tilepng tool from a test: a fresh directory with the given files, the arguments,
// the exit status, both outputs, and the images it wrote read back as screen-like pictures.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "program_run.h"

namespace quillwork::testing {

class TilepngRun {
public:
    int status = -1;
    std::string output;        // standard output
    std::string error_output;  // standard error

    const std::filesystem::path& directory() const { return directory_->path(); }
    bool has_file(const std::string& name) const { return std::filesystem::exists(directory() / name); }
    std::string file(const std::string& name) const { return file_bytes(directory() / name); }
    // The PNG `name` as a dump of its pixels: '1' for a lit (white) pixel, '0' for black; no text.
    Dump image(const std::string& name) const;
    // The names in the run's directory, sorted.
    std::vector<std::string> names() const;

private:
    friend TilepngRun run_tilepng(const std::vector<std::string>&, const std::vector<std::pair<std::string, std::string>>&,
                                  long, const std::function<void(const std::filesystem::path&)>&);
    std::shared_ptr<TemporaryDirectory> directory_;  // removed when the last copy goes
};

// Runs build/tilepng with `arguments` in a fresh directory holding `files` (name, bytes; a name
// may hold directories, which are made). A `file_size_limit` above 0 (bytes) makes every
// longer write fail, as a full disk would. `prepare`, if given, gets the directory just before
// tilepng starts (to make links, FIFOs or device nodes there).
TilepngRun run_tilepng(const std::vector<std::string>& arguments,
                       const std::vector<std::pair<std::string, std::string>>& files = {}, long file_size_limit = 0,
                       const std::function<void(const std::filesystem::path&)>& prepare = {});

// A PNG file read as a dump of lit pixels, as TilepngRun::image gives it; throws
// std::runtime_error when the file is not a PNG that libpng can read.
Dump read_png(const std::filesystem::path& path);

}  // namespace quillwork::testing
