// Picture files of random bytes, from a handful of fixed seeds: any bytes at all, and bytes
// drawn from what the reading rules look at (digits, blanks, commas, quotes, line ends).
// Neither reader ever crashes: the viewer draws what it reads or ends with the services'
// end-of-file report, and the editor shows no error but that one and goes on.
#include <gtest/gtest.h>

#include <random>

#include "child_run.h"
#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t file_size = 32 * 1024;

std::string random_bytes(unsigned seed, std::string_view alphabet) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.empty() ? 0 : alphabet.size() - 1);
    std::string bytes(file_size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(alphabet.empty() ? any_byte(generator) : alphabet[letter(generator)]);
    return bytes;
}

struct Kind {
    std::string what;
    std::string alphabet;  // empty: any byte
};

const Kind kinds[] = {
    {"any bytes", ""},
    {"bytes of the reading rules", "0123456789   ,,,,.-+Ee\"\r\n"},  // Ctrl-Z would end the data at once
};

TEST(HostileBytes, NeverCrashTheViewerOrTheEditor) {
    const TemporaryDirectory scratch("quillwork-hostile-bytes");
    const fs::path work = scratch.path() / "work", notes = scratch.path() / "notes";
    fs::create_directory(work);
    fs::create_directory(notes);
    for (const Kind& kind : kinds) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const std::string what = kind.what + ", seed " + std::to_string(seed);
            write_bytes(work / "RANDOM", random_bytes(seed, kind.alphabet));

            const Ending viewer = run_to_end({"tileview", work, notes, "RANDOM{enter}x", {}, false});
            const std::string viewer_report = file_bytes(notes / "stderr.txt");
            EXPECT_TRUE(viewer.status == 0 || (viewer.status == 1 && viewer_report == "Error 62 occurred in tileview\n"))
                << what << ": tileview ended with " << describe(viewer) << ", reporting '" << viewer_report << "'";

            const Ending editor =
                run_to_end({"tilepad", work, notes, load_from("RANDOM") + "{shot " + (notes / "loaded.txt").string() + "}q", {}, false});
            EXPECT_EQ(editor.status, 0) << what << ": tilepad ended with " << describe(editor) << ": "
                                        << file_bytes(notes / "stderr.txt");
            const std::string message = read_dump(notes / "loaded.txt").text(16, 55, 17);
            EXPECT_TRUE(!message.starts_with("Error ") || message == "Error 62 occurred") << what << ": " << message;
        }
    }
}

}  // namespace
}  // namespace quillwork::testing
