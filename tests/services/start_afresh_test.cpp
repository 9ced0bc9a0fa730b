// Machine::start_afresh: a machine that has run a busy program and is set back is, in all a
// program can see, the machine as built. The fuzz targets run every input on one machine so.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "headless/headless_backend.h"
#include "headless/key_script.h"
#include "machine.h"
#include "program_run.h"
#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "quillwork/sound.h"

namespace quillwork::testing {
namespace {

// The next key, as a program waits for one: polls until the typist presses it.
std::string next_key() {
    std::string key;
    while ((key = read_key()).empty()) {
    }
    return key;
}

BackendFactory scripted(std::string_view key_script) {
    auto script = parse_key_script(key_script);
    return [script](const Screen& screen) { return std::make_unique<HeadlessBackend>(script, screen); };
}

// Leaves a trace in every piece of the machine's state: the screen in another mode with
// text, lines and the input cursor; keys left in the buffer; an input file half read and an
// output file never closed; the random state moved on; a tone still sounding; an argument for
// the first question and a rescue of unsaved work.
void run_busy_program(const TemporaryDirectory& directory) {
    set_screen_mode(1);
    draw_line(0, 0, 319, 199, 3);
    move_cursor(12, 5);
    write_text("BUSY", LineEnd::no);
    machine().screen.input_cursor = CellPosition{12, 9};
    write_bytes(directory / "in.txt", "WORD,1,2\r\n");
    open_text_file((directory / "in.txt").string(), FileMode::input, 1);
    read_item_text(1);
    open_text_file((directory / "unfinished.txt").string(), FileMode::output, 2);
    write_item(2, "HALF", LineEnd::yes);
    ASSERT_EQ(next_key(), "a");
    ASSERT_FALSE(machine().keys.empty()) << "the burst left keys in the buffer";
    random_number();
    random_number();
    play_tone(440, 18);
    machine().given_file_name = "PICTURE";
    keep_unsaved_work("the picture", "pic", [](const std::string&) {}, [] { return true; });
}

// What a short program sees of a machine: the screen it finds, the keys of its script, the
// random numbers and the emulated time two tones take.
std::vector<std::string> run_sample_program() {
    std::vector<std::string> seen;
    seen.push_back(std::to_string(machine().screen.mode) + " " + std::to_string(machine().screen.columns));
    for (int n = 0; n < 3; ++n) seen.push_back(number_text(random_number()));
    for (int n = 0; n < 2; ++n) seen.push_back(next_key());
    play_tone(880, 9);
    play_tone(660, 9);
    seen.push_back(std::to_string(machine().emulated_time().count()));
    write_text("SAMPLE");
    seen.push_back(std::to_string(machine().screen.cursor.row));
    return seen;
}

TEST(StartAfresh, AMachineSetBackIsTheMachineAsBuilt) {
    const TemporaryDirectory directory("quillwork-afresh");
    Machine reused(scripted("{burst}abc{/burst}"), {});
    {
        const MachineScope scope(reused);
        run_busy_program(directory);
    }
    reused.start_afresh(scripted("xy"));

    const auto as_built = std::make_unique<Screen>();
    EXPECT_TRUE(reused.screen.pixels == as_built->pixels) << "pixels";
    EXPECT_TRUE(reused.screen.characters == as_built->characters) << "characters";
    EXPECT_EQ(reused.screen.mode, as_built->mode);
    EXPECT_EQ(reused.screen.columns, as_built->columns);
    EXPECT_EQ(reused.screen.cursor, as_built->cursor);
    EXPECT_EQ(reused.screen.just_wrapped, as_built->just_wrapped);
    EXPECT_EQ(reused.screen.input_cursor, as_built->input_cursor);
    EXPECT_EQ(reused.screen.version, as_built->version);
    EXPECT_TRUE(reused.keys.empty());
    EXPECT_FALSE(reused.given_file_name) << "no argument answers the next program's first question";
    EXPECT_FALSE(reused.rescue) << "no rescue of the last program's work";
    for (const auto& channel : reused.channels) EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(reused.random_state, Machine::initial_random_state);
    EXPECT_EQ(reused.emulated_time().count(), 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"in.txt"}) << "the unfinished save was discarded, its temporary removed";

    Machine fresh(scripted("xy"), {});
    std::vector<std::string> seen_fresh, seen_reused;
    {
        const MachineScope scope(fresh);
        seen_fresh = run_sample_program();
    }
    {
        const MachineScope scope(reused);
        seen_reused = run_sample_program();
    }
    EXPECT_EQ(seen_reused, seen_fresh);
    EXPECT_TRUE(reused.screen.pixels == fresh.screen.pixels);
}

}  // namespace
}  // namespace quillwork::testing
