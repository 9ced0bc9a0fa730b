// The programs that take links: tilepng and tileview draw a picture link as they draw its file,
// the scripted machine replays a run link as it replays its key script, and quillworklink
// writes what a link carries. A hostile link ends each with its sentence and nothing written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/link.h"
#include "program_run.h"
#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

constexpr std::string_view site = "https://quillwork.example.org/suite/";

std::string screenshot_script(const std::string& program) {
    return file_bytes(std::string(QUILLWORK_SOURCE_DIR) + "/docs/screenshots/" + program + ".keys");
}

// The house picture the README's drawing session saves.
std::string house_picture() {
    // The session is replayed on each call, and the picture is the file it saves under the name
    // picture.
    const auto drawn = run_headless("tilepad", screenshot_script("tilepad"));
    EXPECT_EQ(drawn.status, 0) << drawn.error_output;
    return drawn.file("picture");
}

// The status stays -1 until the child has been waited for, so a run that never got that far cannot
// pass for success.
struct ToolRun {
    int status = -1;
    std::string output;
    std::string error_output;
    std::vector<std::string> names;  // what the run's directory holds afterwards
};

// Runs quillworklink in a fresh directory holding just the given files. Those inputs are listed in
// names as well, so a test that expects an empty list must pass no files.
ToolRun run_tool(const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& files = {}) {
    TemporaryDirectory directory;
    TemporaryDirectory outputs;  // stdout.txt and stderr.txt, apart from what the tool writes
    for (const auto& [name, bytes] : files) write_bytes(directory.path() / name, bytes);
    Launch launch;
    launch.executable = program_path("quillworklink");
    launch.arguments = arguments;
    launch.directory = directory.path();
    launch.output_directory = outputs.path();
    ChildProcess child(launch);
    ToolRun run;
    // The wait comes before the outputs and the directory are read, so that both are complete.
    run.status = child.wait().code();
    run.output = child.output();
    run.error_output = child.error_output();
    run.names = names_in(directory.path());
    return run;
}

const std::vector<std::string> hostile_links = {
    std::string(site) + "tileview.html#p1.BqPpq9Ag5H",  // cut short
    std::string(site) + "tileview.html#p2.AAAA",        // a newer version
    "#r1.AAAAAAAA",                                      // a run, or nothing at all
    "https://quillwork.example.org/suite/tileview.html#p1.AA$A",
};

// Every tile of the grid, then blanks and a line end up to `size` bytes: longer than the reader's
// buffer, so the picture is read in more than one piece, and blanks are looked through past it.
std::string full_picture_of_size(std::size_t size) {
    // The words take 15 bytes, then come 86 columns by 48 rows of tiles. The tile number stays
    // within 1 to 21: at 4 , 4 it is 8 % 21 + 1 = 9.
    std::string picture = "WORD,WORD,WORD,";
    for (int x = 4; x <= 344; x += 4)
        for (int y = 4; y <= 192; y += 4) picture += " " + std::to_string((x + y) % 21 + 1) + " , " + std::to_string(x) + " , " + std::to_string(y) + " ,";
    // Two bytes are held back for the line end, so the whole is exactly size bytes. The size must
    // exceed the text of the tiles by at least those two, or the resize would cut tiles off.
    picture.resize(size - 2, ' ');
    return picture + "\r\n";
}

TEST(LinkPrograms, TilepngDrawsAPictureLinkAsItsFile) {
    // An ordinary picture, a tiny one with two tiles and a line end, and one of exactly the
    // largest size a link may carry.
    for (const std::string& picture : {house_picture(), std::string("A,B,C, 3 , 8 , 8 , 21 , 4 , 4 ,\r\n"),
                                       full_picture_of_size(links::largest_picture)}) {
        const std::string link = links::make_picture_link(picture, site).link;
        // The two runs differ in input and output name only, so equal PNG bytes mean that neither
        // the source nor the name leaves a trace in the image.
        const auto from_link = run_tilepng({link, "-o", "house.png", "--scale", "2"});
        const auto from_file = run_tilepng({"picture", "-o", "y.png", "--scale", "2"}, {{"picture", picture}});
        ASSERT_EQ(from_link.status, 0) << from_link.error_output;
        ASSERT_EQ(from_file.status, 0) << from_file.error_output;
        EXPECT_EQ(from_link.file("house.png"), from_file.file("y.png"));
        EXPECT_EQ(from_link.names(), std::vector<std::string>{"house.png"}) << "the link's picture is kept in no file";
    }
}

TEST(LinkPrograms, TileviewShowsAPictureLinkAsItsFile) {
    const std::string picture = house_picture();
    RunOptions by_link;
    by_link.arguments = {links::make_picture_link(picture, site).link};
    // Copied first, so that the two runs share every option but the argument and the file laid out
    // for it.
    RunOptions by_file = by_link;
    by_file.arguments = {"picture"};
    by_file.files = {{"picture", picture}};
    const auto shown_by_link = run_headless("tileview", "x", by_link);
    const auto shown_by_file = run_headless("tileview", "x", by_file);
    ASSERT_EQ(shown_by_link.status, 0) << shown_by_link.error_output;
    EXPECT_EQ(file_bytes(shown_by_link.directory() / "screen.txt"), file_bytes(shown_by_file.directory() / "screen.txt"));
    // The run by the link leaves what the run by the file does, but the picture file itself.
    std::vector<std::string> left_by_file = names_in(shown_by_file.directory());
    // The run by file was given picture as its input, so that name is taken out before the two
    // directories are compared.
    std::erase(left_by_file, "picture");
    EXPECT_EQ(names_in(shown_by_link.directory()), left_by_file) << "the link's picture is kept in no file";
}

TEST(LinkPrograms, AHostileLinkEndsTileviewAndTilepngWithItsSentence) {
    for (const std::string& link : hostile_links) {
        // The library's own reading supplies the expected sentence, so the programs are held to
        // the same wording as the codec. The assertion first makes sure that the link really is
        // refused.
        const links::PictureReading reading = links::read_picture_link(link);
        ASSERT_FALSE(reading) << link;
        RunOptions options;
        options.arguments = {link};
        const auto viewer = run_headless("tileview", "x", options);
        EXPECT_EQ(viewer.status, 1) << link;
        // For tileview the whole error output is compared, so nothing may stand beside the
        // sentence; for tilepng the sentence need only end a line after some prefix.
        EXPECT_EQ(viewer.error_output, "tileview: " + reading.sentence + "\n") << link;
        const auto tool = run_tilepng({link, "-o", "x.png"});
        EXPECT_EQ(tool.status, 1) << link;
        EXPECT_NE(tool.error_output.find(": " + reading.sentence + "\n"), std::string::npos) << tool.error_output;
        EXPECT_TRUE(tool.names().empty()) << link;
    }
}

// The scripted machine's replay of a run link is its key script's: the same final screen, the
// same tones and the same files saved.
TEST(LinkPrograms, TheScriptedMachineReplaysARunLinkAsItsScript) {
    for (const std::string program : {"tilepad", "wordtint"}) {
        const std::string script = screenshot_script(program);
        // The summary callback reports no fault for whatever it is given, so the script goes into
        // the link unchecked; the replay below is what tests it.
        const links::LinkMaking made = links::make_run_link(
            program, script, site, [](std::string_view) { return links::ScriptSummary{}; });
        ASSERT_TRUE(made) << made.sentence;
        RunOptions by_link;
        // The link takes the place of the key script in QUILLWORK_KEYS, while the script argument
        // stays empty.
        by_link.environment = {{"QUILLWORK_KEYS", made.link}};
        const auto replayed = run_headless(program, "", by_link);
        // The comparison run gets the script without its writing tokens, because the link has lost
        // them; with them it would save files that the replay cannot.
        const auto original = run_headless(program, links::without_writing_tokens(script));
        EXPECT_EQ(replayed.status, original.status) << program << replayed.error_output;
        EXPECT_EQ(file_bytes(replayed.directory() / "screen.txt"), file_bytes(original.directory() / "screen.txt")) << program;
        EXPECT_EQ(replayed.tones, original.tones) << program;
        // A picture is compared only where the original run saved one.
        if (original.has_file("picture")) {
            EXPECT_EQ(replayed.file("picture"), original.file("picture")) << program;
        }
    }
}

TEST(LinkPrograms, TheScriptedMachineRefusesARunLinkItCannotUse) {
    // Three empty words and no tiles: a picture small enough to write by hand that still makes a
    // valid link.
    const std::string picture = links::make_picture_link(",,,", site).link;
    // This link is well formed and readable; it is refused only because it names another program
    // than the one started.
    const std::string of_wordtint = links::make_run_link("wordtint", "q", site, [](std::string_view) { return links::ScriptSummary{}; }).link;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {picture, std::string(links::sentence_of(links::LinkFault::not_a_run))},
        {"#r2.AAAA", std::string(links::sentence_of(links::LinkFault::unknown_version))},
        {of_wordtint, "is a run of wordtint, not of tilepad"},
    };
    for (const auto& [link, said] : cases) {
        RunOptions options;
        options.environment = {{"QUILLWORK_KEYS", link}};
        const auto run = run_headless("tilepad", "", options);
        // A link the machine cannot use ends with 2, whereas tileview and tilepng end with 1 on a
        // bad picture link.
        EXPECT_EQ(run.status, 2) << link;
        EXPECT_NE(run.error_output.find(said), std::string::npos) << run.error_output;
        EXPECT_EQ(run.screen.mode, -1) << "the program did not start";
    }
}

TEST(LinkPrograms, QuillworklinkWritesWhatALinkCarries) {
    const std::string picture = house_picture();
    const std::string script = screenshot_script("tilepad");
    const auto made_picture = run_tool({"make", "picture", "house", "--site", std::string(site)}, {{"house", picture}});
    ASSERT_EQ(made_picture.status, 0) << made_picture.error_output;
    // The tool ends a link with a newline, which has to go before the link can serve as an
    // argument again.
    const std::string picture_link = made_picture.output.substr(0, made_picture.output.size() - 1);
    EXPECT_EQ(made_picture.output, links::make_picture_link(picture, site).link + "\n");
    // The picture comes out byte for byte, with no newline added, so the output can be redirected
    // into a picture file.
    EXPECT_EQ(run_tool({"picture", picture_link}).output, picture);

    const auto made_run = run_tool({"make", "run", "tilepad", "session.keys"}, {{"session.keys", script}});
    ASSERT_EQ(made_run.status, 0) << made_run.error_output;
    // Without --site the tool prints only the fragment, # included, and the script action accepts
    // it like that.
    ASSERT_TRUE(made_run.output.starts_with("#r1.")) << made_run.output;
    const auto written = run_tool({"script", made_run.output.substr(0, made_run.output.size() - 1)});
    EXPECT_EQ(written.status, 0) << written.error_output;
    EXPECT_EQ(written.output, links::without_writing_tokens(script));
    EXPECT_EQ(written.names, std::vector<std::string>{}) << "nothing but standard output";
}

TEST(LinkPrograms, QuillworklinkHelpNamesEveryActionWithinATerminal) {
    const auto help = run_tool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* action : {"script LINK", "picture LINK", "make picture PICTURE", "make run PROGRAM KEYFILE", "--site URL",
                               "man 1 quillworklink"})
        EXPECT_NE(help.output.find(action), std::string::npos) << action;
    // Goes through the help line by line, at being the start of a line and end its newline; 79
    // characters leave a line short of the edge of an 80-column terminal.
    for (std::size_t at = 0, end; at < help.output.size(); at = end + 1) {
        end = help.output.find('\n', at);
        EXPECT_LE(end - at, 79u) << help.output.substr(at, end - at);
    }
    const auto version = run_tool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with("quillworklink (quillwork) ")) << version.output;
}

TEST(LinkPrograms, QuillworklinkRefusesWithOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string said;
    };
    const std::string picture_link = links::make_picture_link(",,,", site).link;
    // Status 1 stands for a link or file that was refused, 2 for a command line that makes no
    // sense. The notepad case has both troubles, an unknown program and a bad key file, and must
    // report the program. Taking three characters off a good link gives the one that is cut short.
    const std::vector<Case> cases = {
        {{"script", picture_link}, 1, "quillworklink: " + std::string(links::sentence_of(links::LinkFault::not_a_run)) + "\n"},
        {{"picture", picture_link.substr(0, picture_link.size() - 3)}, 1, "quillworklink: " + std::string(links::sentence_of(links::LinkFault::cut_short)) + "\n"},
        {{"make", "run", "tilepad", "bad.keys"}, 1, "bad.keys: The run of the link cannot be read:"},
        {{"make", "run", "notepad", "bad.keys"}, 2, "there is no program notepad"},
        {{"make", "picture", "missing"}, 1, "missing: cannot be read"},
        {{"script"}, 2, "script takes one LINK"},
        {{"picture", picture_link, "--site", "x"}, 2, "--site is for make alone"},
        {{}, 2, "what to do is missing"},
    };
    for (const auto& [arguments, status, said] : cases) {
        // The bad key file is laid out for every case, though only the make run cases name it.
        const auto run = run_tool(arguments, {{"bad.keys", "{bogus}"}});
        EXPECT_EQ(run.status, status) << said;
        EXPECT_NE(run.error_output.find(said), std::string::npos) << run.error_output;
        // Standard output stays empty on a refusal, so a redirected result never holds an error
        // text.
        EXPECT_EQ(run.output, "") << said;
    }
}

}  // namespace
}  // namespace quillwork::testing
