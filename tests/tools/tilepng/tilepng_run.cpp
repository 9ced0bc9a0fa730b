// Test support for tilepng: the tool run with arguments in a directory of its own, as a user
// would run it, and its PNG read back as a dump, lit where not black.
#include "tilepng_run.h"

#include <fstream>
#include <stdexcept>

#include "png_file.h"

namespace quillwork::testing {

namespace {

// A file of the run, in directories made as its name needs.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    write_bytes(path, bytes);
}

}  // namespace

Dump read_png(const std::filesystem::path& path) {
    const PngImage image = read_png_image(path);
    Dump dump;
    dump.mode = 2;
    dump.width = image.width;
    dump.height = image.height;
    for (int y = 0; y < image.height; ++y) {
        std::string row(static_cast<std::size_t>(image.width), '0');
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != 0) row[static_cast<std::size_t>(x)] = '1';
        dump.pixel_rows.push_back(std::move(row));
    }
    return dump;
}

Dump TilepngRun::image(const std::string& name) const { return read_png(directory() / name); }

std::vector<std::string> TilepngRun::names() const { return names_in(directory()); }

TilepngRun run_tilepng(const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& files,
                       long file_size_limit, const std::function<void(const std::filesystem::path&)>& prepare) {
    TilepngRun run;
    run.directory_ = std::make_shared<TemporaryDirectory>("quillwork-tilepng");
    for (const auto& [name, bytes] : files) write_file(run.directory() / name, bytes);
    if (prepare) prepare(run.directory());
    const TemporaryDirectory outputs("quillwork-tilepng-output");  // apart, so they never count among its files

    Launch launch;
    launch.executable = program_path("tilepng");
    launch.arguments = arguments;
    launch.directory = run.directory();
    launch.output_directory = outputs.path();
    launch.file_size_limit = file_size_limit;
    launch.time_limit = std::chrono::seconds(60);
    ChildProcess tilepng(launch);
    run.status = tilepng.wait().code();
    run.output = tilepng.output();
    run.error_output = tilepng.error_output();
    return run;
}

}  // namespace quillwork::testing
