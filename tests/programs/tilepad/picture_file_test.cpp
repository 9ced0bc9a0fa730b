// The picture file: bytes as the editor writes them, loading over a picture, records the grid
// cannot hold, and saves and loads that fail without losing the picture in the editor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor_scripts.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;

// The tile interiors and model of the editor, where a load or a save has left them.
std::string picture_of(const Dump& screen) {
    std::string picture;
    for (int y = 4; y <= 192; y += 4)
        for (int x = 4; x <= 344; x += 4) picture += screen.pattern(x, y);
    for (int y = 151; y <= 198; ++y) picture += screen.pixel_rows[static_cast<std::size_t>(y)].substr(553, 86);
    return picture;
}

TEST(PictureFile, TheWorkedExamplesAreWrittenByteForByte) {
    struct Case {
        std::string name;
        std::string script;
        std::string bytes;
    };
    const Case cases[] = {
        {"three empty words", "", ",,,"},
        {"tool 21 alone in the last tile", set_word(1, "CAT") + set_word(2, "DOG") + set_word(3, "EMU") + "-" + stamp_at(344, 192),
         "CAT,DOG,EMU, 21 , 344 , 192 ,"},
        {"tool 5 at column 3, row 7", repeat("+", 4) + stamp_at(12, 28),
         ",,,\x20\x35\x20\x2C\x20\x31\x32\x20\x2C\x20\x32\x38\x20\x2C"},
    };
    for (const Case& c : cases) {
        const auto run = run_tilepad(c.script + save_as("picture") + "q");
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.error_output;
        EXPECT_EQ(run.file("picture"), c.bytes) << c.name;
    }
}

TEST(PictureFile, RecordsComeInColumnOrderWithoutErasedTilesAndSurviveTheClear) {
    // Column 40 gets rows 24 to 26, tool 2 over row 25, row 24 erased; column 39 row 24 tool 2.
    const std::string drawing = "{up}{down}{down}+{up}{tab}{up}{tab}{left}";
    const auto run = run_tilepad(drawing + "c" + save_as("picture") + "{shot saved.txt}q");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("picture"), ",,, 2 , 156 , 96 , 2 , 160 , 100 , 1 , 160 , 104 ,");
    const Dump saved = run.shot("saved.txt");
    EXPECT_EQ(prompt_line(saved), std::string(36, ' ')) << "the save blanks its prompt line";
    expect_box(saved, 156, 96, 160, 100);
    EXPECT_EQ(lit_pixels(saved, 4, 4, 348, 196), 16) << "the cleared screen stays clear";
}

TEST(PictureFile, ASaveReplacesALongerFileWhole) {
    const auto run = run_tilepad("{right}" + save_as("picture") + "q", with_files({{"picture", std::string(70000, 'x')}}));
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("picture"), ",,, 1 , 164 , 100 ,");
}

TEST(PictureFile, APictureSavedAndLoadedInANewRunIsTheSame) {
    const std::string drawing = set_word(1, "HOUSE") + set_word(3, "ROOF") + "+{right}{right}{down}" + repeat("+", 12) +
                                "{left}{left}{up}{tab}{right}{tab}" + repeat("+", 5) + "k{up}{wait 40}x" + repeat("-", 3) +
                                "{left}{left}";
    const auto first = run_tilepad(drawing + save_as("house") + "{shot drawn.txt}q");
    ASSERT_EQ(first.status, 0) << first.error_output;
    const std::string saved = first.file("house");

    const auto second = run_tilepad(load_from("house") + "{shot loaded.txt}" + save_as("again") + "q", with_files({{"house", saved}}));
    ASSERT_EQ(second.status, 0) << second.error_output;
    EXPECT_EQ(second.file("again"), saved) << "words and grid came back whole";
    const Dump drawn = first.shot("drawn.txt"), loaded = second.shot("loaded.txt");
    EXPECT_EQ(picture_of(loaded), picture_of(drawn));
    for (int row = 21; row <= 23; ++row) EXPECT_EQ(loaded.row_text(row), drawn.row_text(row)) << "row " << row;
    EXPECT_GT(lit_pixels(loaded, 554, 151, 638, 198), 20) << "the picture is not empty";
    expect_box(loaded, 160, 100, 164, 104);  // the load leaves the cursor where it was
}

// `tilepad FILE` (a file manager's Open With) starts as L with that name would: the same
// screen and grid, the file by its host path whatever its characters; a missing file is the
// load's error on the prompt line, and the editor goes on.
TEST(PictureFile, APictureNamedOnTheCommandLineStartsLoaded) {
    const std::string saved = "HOUSE,,ROOF, 2 , 8 , 40 , 21 , 344 , 192 ,";
    const auto typed = run_tilepad(load_from("house") + "{shot loaded.txt}q", with_files({{"house", saved}}));
    ASSERT_EQ(typed.status, 0) << typed.error_output;
    // A name typed at S is beside the picture given.
    for (const auto& [name, saved_again] : {std::pair<std::string, std::string>{"house", "again"},
                                            {"Изображения/дом.tpd", "Изображения/again"}}) {
        RunOptions options = with_files({{name, saved}});
        options.arguments = {name};
        const auto run = run_tilepad("{shot loaded.txt}{right}" + save_as("again") + "q", options);
        ASSERT_EQ(run.status, 0) << name << ": " << run.error_output;
        const Dump loaded = run.shot("loaded.txt");
        EXPECT_EQ(loaded.pixel_rows, typed.shot("loaded.txt").pixel_rows) << name;
        EXPECT_EQ(prompt_line(loaded), std::string(36, ' ')) << name;
        EXPECT_EQ(run.file(saved_again), "HOUSE,,ROOF, 2 , 8 , 40 , 1 , 164 , 100 , 21 , 344 , 192 ,") << name;
        EXPECT_EQ(run.file(name), saved) << name << ": only read";
    }
    RunOptions missing;
    missing.arguments = {"nowhere"};
    const auto run = run_tilepad("{shot missing.txt}q", missing);
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(prompt_line(run.shot("missing.txt")).substr(10), "Error 53 occurred" + std::string(9, ' '));
}

TEST(PictureFile, AFullPictureLoadsAndSavesBackByteForByte) {
    const std::string full = full_picture_file();
    ASSERT_EQ(full.size(), 66719u);
    const auto run = run_tilepad(load_from("full") + "{shot loaded.txt}" + save_as("saved") + "q", with_files({{"full", full}}));
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_TRUE(run.file("saved") == full) << "the saved file differs from the loaded one";
    const Dump loaded = run.shot("loaded.txt");
    EXPECT_EQ(lit_pixels(loaded, 553, 151, 638, 198), 86 * 48) << "every model pixel";
    EXPECT_EQ(loaded.pattern(344, 192), tool_interiors[static_cast<std::size_t>(full_picture_tool(86, 48))]);
}

TEST(PictureFile, ALoadDrawsOverThePictureAndTheLoadedToolWinsInTheGrid) {
    // Tool 2 shown at (164, 100) and word 1 "ELEPHANT"; the file has tool 8 there and word "CAT".
    const std::string file = "CAT,,, 8 , 164 , 100 , 3 , 8 , 8 ,";
    const auto run = run_tilepad(set_word(1, "ELEPHANT") + "+{right}" + load_from("picture") + "{shot once.txt}" +
                                     load_from("picture") + "{shot twice.txt}" + save_as("merged") + "q",
                                 with_files({{"picture", file}}));
    ASSERT_EQ(run.status, 0) << run.error_output;
    const Dump once = run.shot("once.txt");
    EXPECT_EQ(once.pattern(164, 100), tool_interiors[2]) << "a load only adds pixels";
    EXPECT_EQ(once.pattern(8, 8), tool_interiors[3]);
    EXPECT_EQ(once.pixel(552 + 2, 150 + 2), 1);
    EXPECT_EQ(once.text(21, 53, 8), "CATPHANT") << "a shorter word leaves the tail of the older one";
    EXPECT_EQ(prompt_line(once), std::string(36, ' ')) << "no message";
    EXPECT_EQ(run.shot("twice.txt").pixel_rows, once.pixel_rows) << "loading twice draws the same";
    EXPECT_EQ(run.file("merged"), "CAT,,, 3 , 8 , 8 , 8 , 164 , 100 ,");
}

TEST(PictureFile, RecordsOffTheGridAreDrawnButNotStored) {
    const std::string file =
        ",,,"
        " 13 , 8 , 8 , 14 , 8 , 8 ,"  // one tile twice: the union shows, the last wins
        " 30 , 12 , 8 ,"              // no such tool: no pattern, but model pixel and cell
        " 2 , 400 , 8 ,"              // column 100: drawn right of the frame
        " 2 , -8 , 8 ,"               // negative: drawn off the screen, model pixel at x 550
        " 2 , 16.5 , 8 ,"             // not whole
        " 2 , 20 , 196 ,"             // row 49: drawn below the frame
        " 2 , 0 , 8 ,"                // column 0: stored, but never saved
        " 9 , 24 , 9 ,"               // cell of (25/4, 10/4): column 6, row 2 (halves to even)
        "\x1a";                       // an end mark after the last record
    const auto run = run_tilepad(load_from("picture") + "{shot loaded.txt}" + save_as("saved") + "q", with_files({{"picture", file}}));
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("saved"), ",,, 14 , 8 , 8 , 30 , 12 , 8 , 9 , 24 , 8 ,");
    const Dump loaded = run.shot("loaded.txt");
    EXPECT_EQ(prompt_line(loaded), std::string(36, ' ')) << "the end mark ends the data without an error";
    EXPECT_EQ(loaded.pattern(8, 8), "#.#/.#./#.#");
    EXPECT_EQ(loaded.pattern(12, 8), dark_interior);
    EXPECT_EQ(loaded.pixel(552 + 3, 150 + 2), 1) << "model pixel of tool 30";
    EXPECT_EQ(loaded.pattern(400, 8), tool_interiors[2]);
    EXPECT_EQ(loaded.pixel(550, 152), 1) << "model pixel of x -8";
    EXPECT_EQ(loaded.text(4, 52, 5), "WHITE");
    for (int x = 21; x <= 23; ++x) EXPECT_EQ(loaded.pixel(x, 199), 1) << "tile below the frame at x " << x;
    EXPECT_EQ(loaded.pixel(26, 12), 1) << "tool 9 at (24, 9)";
}

TEST(PictureFile, AWordTheFileCannotCarryIsSavedWithoutWhatWouldBreakIt) {
    const auto run = run_tilepad(load_from("picture") + save_as("saved") + "q",
                                 with_files({{"picture", "\"A,B\",\" C \",D\"E,"}}));
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("saved"), "AB,C,D\"E,");
}

// A line end or blanks after the last record, as text editors leave them, end the picture:
// the load shows no error and a save writes the editor's own form.
TEST(PictureFile, BlanksAndLineEndsAfterTheLastRecordEndThePicture) {
    for (const std::string ending : {"\r\n", "\n", " ", " \r\n \r\n", "\r\n\x1a"}) {
        const auto run = run_tilepad(load_from("picture") + "{shot loaded.txt}" + save_as("saved") + "q",
                                     with_files({{"picture", "A,B,C, 2 , 8 , 8 , 21 , 344 , 192 ," + ending}}));
        ASSERT_EQ(run.status, 0) << ::testing::PrintToString(ending) << ": " << run.error_output;
        EXPECT_EQ(prompt_line(run.shot("loaded.txt")), std::string(36, ' ')) << ::testing::PrintToString(ending);
        EXPECT_EQ(run.file("saved"), "A,B,C, 2 , 8 , 8 , 21 , 344 , 192 ,") << ::testing::PrintToString(ending);
    }
}

// A word from a file is kept and saved whole, however long: 300 characters come back as 300.
TEST(PictureFile, ALongWordIsSavedWhole) {
    const std::string file = std::string(299, 'L') + "Z,B," + std::string(32767, 'C') + ", 2 , 8 , 8 ,";
    const auto run = run_tilepad(load_from("picture") + save_as("saved") + "q", with_files({{"picture", file}}));
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.file("saved"), file);
}

// Each failing save or load leaves the editor running with its picture: a tile at (164, 100)
// and word 1 "OLD" before it, and a later save writes what the screen shows.
TEST(PictureFileFailures, AreShownOnThePromptLineAndTheEditorGoesOn) {
    struct Case {
        std::string name;
        std::string action;
        std::optional<std::string> file;  // placed as "picture"; "plain" is always a regular file
        std::string message;
        std::string saved_after;
    };
    const std::string before = ",,, 1 , 164 , 100 ,";
    const Case cases[] = {
        {"load of a missing file", load_from("missing"), std::nullopt, "Error 53 occurred", "OLD" + before},
        {"load from a missing directory", load_from("nodir/pic"), std::nullopt, "Error 76 occurred", "OLD" + before},
        {"load of an empty file", load_from("picture"), "", "Error 62 occurred", "OLD" + before},
        {"load of a file cut off in its words", load_from("picture"), "A,B", "Error 62 occurred", "A,B,, 1 , 164 , 100 ,"},
        {"load of a file cut off in a record", load_from("picture"), "A,B,C, 2 , 8 , 8 , 3 , 12 ,", "Error 62 occurred",
         "A,B,C, 2 , 8 , 8 , 1 , 164 , 100 ,"},
        {"load of a file cut off after a record's first field and a line end", load_from("picture"),
         ",,, 2 , 8 , 8 , 3 ,\r\n", "Error 62 occurred", ",,, 2 , 8 , 8 , 1 , 164 , 100 ,"},
        {"load of a word past 32 767 bytes", load_from("picture"), std::string(32768, 'W') + ",,, 2 , 8 , 8 ,",
         "Error 7 occurred", "OLD" + before},
        {"save into a missing directory", save_as("nodir/pic"), std::nullopt, "Error 76 occurred", "OLD" + before},
        {"save under a regular file", save_as("plain/pic"), std::nullopt, "Error 76 occurred", "OLD" + before},
        {"save with an empty name", save_as(""), std::nullopt, "Error 52 occurred", "OLD" + before},
        {"load of a directory", load_from("."), std::nullopt, "Error 75 occurred", "OLD" + before},
    };
    for (const Case& c : cases) {
        RunOptions options = with_files({{"plain", "not a directory"}});
        if (c.file) options.files.emplace_back("picture", *c.file);
        const auto run = run_tilepad(set_word(1, "OLD") + "{right}" + c.action + "{shot failed.txt}" + save_as("after") +
                                         "{shot next.txt}q",
                                     options);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.error_output;
        const Dump failed = run.shot("failed.txt");
        EXPECT_EQ(failed.text(16, 55, 26), c.message + std::string(26 - c.message.size(), ' ')) << c.name;
        EXPECT_EQ(failed.text(16, 45, 10), std::string(10, ' ')) << c.name;
        expect_box(failed, 164, 100, 168, 104);
        EXPECT_EQ(failed.pattern(164, 100), tool_interiors[1]) << c.name;
        EXPECT_EQ(run.file("after"), c.saved_after) << c.name;
        EXPECT_EQ(prompt_line(run.shot("next.txt")), std::string(36, ' ')) << c.name << ": the next save blanks the line";
        if (c.file && c.file->starts_with("A")) {
            EXPECT_EQ(failed.text(21, 53, 1), "A") << c.name << ": the words read are shown";
        }
    }
}

TEST(PictureFileFailures, ASaveIntoAReadOnlyDirectoryLeavesTheOldFileAsItWas) {
    // The run's directory is made read-only for the editor; its dump and tone log go elsewhere.
    std::string outside = (fs::temp_directory_path() / "tilepad-dump-XXXXXX").string();
    ASSERT_NE(::mkdtemp(outside.data()), nullptr);
    fs::permissions(outside, fs::perms::all);
    const std::string old_picture = "OLD,,, 2 , 8 , 8 ,";
    RunOptions options = with_files({{"picture", old_picture}});
    options.environment = {{"QUILLWORK_TEST_PROGRAM", program_path("tilepad")}, {"QUILLWORK_TONES", outside + "/tones.txt"}};
    options.screen_name = outside + "/screen.txt";
    const auto run = run_headless(READ_ONLY_DIRECTORY_RUN, "{right}" + save_as("picture") + "{wait 1}", options);
    fs::remove_all(outside);
    ASSERT_EQ(run.status, 2) << "the editor went on until the script ran out: " << run.error_output;
    EXPECT_EQ(run.screen.text(16, 55, 17), "Error 75 occurred");
    EXPECT_EQ(run.file("picture"), old_picture);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.directory())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keys.txt", "picture", "stderr.txt", "stdout.txt"})) << "no temporary is left";
}

}  // namespace
}  // namespace quillwork::testing
