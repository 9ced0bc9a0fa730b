// tilepng's refusals: picture files it cannot read (status 1, the services' error named on
// standard error, no image), images it cannot write (an older one kept, no temporary left),
// mistakes in the arguments (status 2 with the usage), and --help.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <sstream>
#include <string>

#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

// Runs tilepng on small sets of files and checks its exit status, its messages and what the
// directory holds afterwards. Most tests walk a table of cases, and each case gets a run of its
// own with its files placed anew. A refusal is judged from two sides: the message has to name the
// right thing, and the files that were there have to be unchanged with nothing added. The last
// tests cover runs that succeed, where the output or the image is checked instead. This text is
// the valid picture they share: three words and one tile record of three numbers.
const std::string picture = "CAT,DOG,EMU, 21 , 344 , 192 ,";

// The image name given is that of a file already there, so each refusal also shows that the older
// image is not touched before the picture has been read.
TEST(Errors, APictureFileItCannotReadIsNamedWithTheServicesError) {
    struct Case {
        std::string name;
        std::string argument;
        std::optional<std::string> file;  // placed as "picture.txt"
        std::string message;
        // Needed only where the name holds bytes that the message escapes. The Cyrillic name and
        // the check mark are shown as given, so being outside ASCII is not enough to be escaped.
        std::optional<std::string> shown = std::nullopt;  // the name as the message shows it, if not as given
    };
    // Messages are compared by their beginning, so a row may stop at the error number once another
    // row has checked the words in brackets. The overlong '.' row places a real picture.txt:
    // finding it would mean that the malformed name had been taken for the plain one.
    const Case cases[] = {
        {"missing file", "picture.txt", std::nullopt, "Error 53 occurred (no such file)"},
        {"missing directory", "nodir/picture.txt", std::nullopt, "Error 76 occurred (no such directory)"},
        {"a directory", ".", std::nullopt, "Error 75 occurred (not a regular file, or access refused)"},
        {"empty file", "picture.txt", "", "Error 62 occurred (the file ends before its three words or inside a tile record)"},
        {"two words only", "picture.txt", "A,B,", "Error 62 occurred"},
        {"cut off in a record", "picture.txt", ",,, 2 , 8 , 40 , 3 , 12 ,", "Error 62 occurred"},
        {"cut off in a record, then a line end", "picture.txt", ",,, 2 , 8 , 40 , 3 ,\r\n", "Error 62 occurred"},
        {"a word past 32 767 bytes", "picture.txt", std::string(32768, 'W') + ",,,",
         "Error 7 occurred (a field longer than 32 767 bytes)"},
        {"a missing name outside code page 437", "\xE2\x9C\x93.txt", std::nullopt, "Error 53 occurred (no such file)"},
        {"a missing folder in Cyrillic", "\u0424\u043E\u0442\u043E/picture.txt", std::nullopt,
         "Error 76 occurred (no such directory)"},
        {"a missing name that is not UTF-8", "\xFF.txt", std::nullopt, "Error 53 occurred (no such file)", "\\xff.txt"},
        {"an overlong form of '.' beside picture.txt", "picture\xC0\xAEtxt", picture, "Error 53 occurred (no such file)",
         "picture\\xc0\\xaetxt"},
        {"a name that writes the clipboard", "\x1b]52;c;SGVsbG8=\a.txt", std::nullopt, "Error 53 occurred (no such file)",
         "\\x1b]52;c;SGVsbG8=\\x07.txt"},
        {"a name that turns the line around", "gpj.\u202etxt", std::nullopt, "Error 53 occurred (no such file)",
         "gpj.\\u202etxt"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> files{{"old.png", "an older image"}};
        // A case with nullopt places no picture, which is what makes its name missing.
        if (c.file) files.emplace_back("picture.txt", *c.file);
        const auto run = run_tilepng({c.argument, "-o", "old.png"}, files);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(run.error_output.starts_with("tilepng: " + c.shown.value_or(c.argument) + ": " + c.message))
            << c.name << ": standard error has " << run.error_output;
        // The first line end must be the last character, so a name or message that broke the line
        // would fail here. An output with nothing in it is caught by the check above.
        EXPECT_EQ(run.error_output.find('\n'), run.error_output.size() - 1) << c.name << ": one line";
        EXPECT_EQ(run.file("old.png"), "an older image") << c.name;
        // Counts the placed files: one when only old.png is there, two with picture.txt beside it.
        EXPECT_EQ(run.names().size(), files.size()) << c.name << ": no other file made";
    }
}

TEST(Errors, AnImageItCannotWriteKeepsWhatWasThere) {
    struct Case {
        std::string name;
        std::string image;
        std::string message;
        std::string shown = "";  // the image's name as the message shows it, if not as given
    };
    const Case cases[] = {
        {"missing directory", "nodir/picture.png", "cannot write the image: No such file or directory"},
        {"missing directory with controls in its name", "\x1b[2J\u009b\u202e/picture.png",
         "cannot write the image: No such file or directory", "\\x1b[2J\\u009b\\u202e/picture.png"},
        {"a directory", "folder", "cannot write the image: Is a directory"},
        {"under a file", "picture.txt/picture.png", "cannot write the image: Not a directory"},
    };
    for (const Case& c : cases) {
        // The file folder/kept makes "folder" a directory that is not empty, and picture.txt
        // serves both as the input and as the file that the last case wrongly uses as a directory.
        const auto run = run_tilepng({"picture.txt", "-o", c.image}, {{"picture.txt", picture}, {"folder/kept", "kept"}});
        EXPECT_EQ(run.status, 1) << c.name;
        // Compared whole, so the system's own wording of the error is part of what is expected.
        EXPECT_EQ(run.error_output, "tilepng: " + (c.shown.empty() ? c.image : c.shown) + ": " + c.message + "\n") << c.name;
        EXPECT_EQ(run.file("picture.txt"), picture) << c.name;
        EXPECT_EQ(run.names(), (std::vector<std::string>{"folder", "picture.txt"})) << c.name << ": no temporary left";
        EXPECT_EQ(run.file("folder/kept"), "kept") << c.name;
    }
}

// The older image can survive a write that fails part way only if the new one does not go straight
// into picture.png. The reason after the last colon is left open.
TEST(Errors, AnImageCutShortByAFullDiskLeavesTheOlderOne) {
    const auto run = run_tilepng({"picture.txt", "-o", "picture.png", "--scale", "4"},
                                 {{"picture.txt", picture}, {"picture.png", "an older image"}}, 1000);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.error_output.starts_with("tilepng: picture.png: cannot write the image: ")) << run.error_output;
    EXPECT_EQ(run.file("picture.png"), "an older image");
    EXPECT_EQ(run.names(), (std::vector<std::string>{"picture.png", "picture.txt"})) << "no temporary left";
}

TEST(Errors, AnImageReplacesAnOlderOneWithTheUsualPermissions) {
    const auto run = run_tilepng({"picture.txt", "-o", "picture.png"}, {{"picture.txt", picture}, {"picture.png", "old"}});
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.image("picture.png").width, 640);
    EXPECT_EQ(run.names(), (std::vector<std::string>{"picture.png", "picture.txt"}));
    // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of
    // 022, for example, makes the expected mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat image {};
    ASSERT_EQ(::stat((run.directory() / "picture.png").c_str(), &image), 0);
    EXPECT_EQ(image.st_mode & 0777, 0666 & ~mask) << "as any new file, not private to its owner";
}

// Status 2 keeps these apart from the failures with status 1. Some cases name pictures that do not
// exist, such as other.txt, and still expect the usage, so the arguments are judged before a
// picture is opened.
TEST(Errors, MistakesInTheArgumentsGiveTheUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{}, "no picture file named"},
        {{"picture.txt"}, "no image named: give -o IMAGE.png"},
        {{"picture.txt", "-o"}, "-o needs the name of the image to write"},
        {{"picture.txt", "--output="}, "no image named: give -o IMAGE.png"},
        {{"-o", "a.png"}, "no picture file named"},
        {{"picture.txt", "other.txt", "-o", "a.png"}, "one picture file at a time: 'picture.txt' and 'other.txt'"},
        {{"picture.txt", "-o", "a.png", "--scale"}, "--scale needs a number from 1 to 16"},
        {{"picture.txt", "-o", "a.png", "--scale", "0"}, "--scale takes a whole number from 1 to 16, not '0'"},
        {{"picture.txt", "-o", "a.png", "--scale", "17"}, "--scale takes a whole number from 1 to 16, not '17'"},
        {{"picture.txt", "-o", "a.png", "--scale=2x"}, "--scale takes a whole number from 1 to 16, not '2x'"},
        {{"picture.txt", "-o", "a.png", "--scale", "-3"}, "--scale takes a whole number from 1 to 16, not '-3'"},
        {{"picture.txt", "-o", "a.png", "--size"}, "--size needs a number from 16 to 4096"},
        {{"picture.txt", "-o", "a.png", "--size", "15"}, "--size takes a whole number from 16 to 4096, not '15'"},
        {{"picture.txt", "-o", "a.png", "--size=4097"}, "--size takes a whole number from 16 to 4096, not '4097'"},
        {{"picture.txt", "-o", "a.png", "--size", "99999"}, "--size takes a whole number from 16 to 4096, not '99999'"},
        {{"picture.txt", "-o", "a.png", "--size", "128", "--scale", "2"}, "--scale and --size each give the size: one of them"},
        {{"picture.txt", "-o", "a.png", "--models"}, "unknown option '--models'"},
        // Control characters in a quoted argument are shown escaped: the problem stays one line.
        {{"a\nb.txt", "c\x1b[2J\r\x7f", "-o", "a.png"}, "one picture file at a time: 'a\\nb.txt' and 'c\\x1b[2J\\r\\x7f'"},
        {{"picture.txt", "-o", "a.png", "--scale", "2\t"}, "--scale takes a whole number from 1 to 16, not '2\\t'"},
        {{"picture.txt", "-o", "a.png", "--mo\ndel"}, "unknown option '--mo\\ndel'"},
        {{"picture.txt", "-o", "a.png", "--\x9b" "2J\u009b\u202e"}, "unknown option '--\\x9b2J\\u009b\\u202e'"},
        {{"picture.txt", "-o", "picture.txt"}, "the image 'picture.txt' would replace the picture file itself"},
        {{"picture.txt", "-o", "./picture.txt"}, "the image './picture.txt' would replace the picture file itself"},
    };
    for (const Case& c : cases) {
        const auto run = run_tilepng(c.arguments, {{"picture.txt", picture}});
        // The last argument labels a failure; back() must not be called on the empty list of the
        // first case.
        const std::string shown = c.arguments.empty() ? "no arguments" : c.arguments.back();
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.error_output, "tilepng: " + c.problem +
                                        "\nUsage: tilepng PICTURE -o IMAGE.png [--scale N | --size N] [--model] [--aspect]\n"
                                        "Try 'tilepng --help' for more.\n")
            << shown;
        EXPECT_EQ(run.names(), std::vector<std::string>{"picture.txt"}) << shown << ": nothing written";
        EXPECT_EQ(run.file("picture.txt"), picture) << shown;
    }
}

TEST(Errors, HelpAndVersionGoToStandardOutput) {
    // The third list has a scale that is refused elsewhere and a picture that was not placed, so
    // -h has to win over both.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"picture.txt", "--scale", "99", "-h"}}) {
        const auto run = run_tilepng(arguments, {});
        EXPECT_EQ(run.status, 0) << arguments.back();
        EXPECT_TRUE(run.output.starts_with("Usage: tilepng PICTURE -o IMAGE.png")) << run.output;
        EXPECT_NE(run.output.find("--model"), std::string::npos);
        EXPECT_NE(run.output.find("--aspect"), std::string::npos);
        EXPECT_NE(run.output.find("Exit status"), std::string::npos);
        EXPECT_TRUE(run.output.ends_with("Manual page: man 1 tilepng\n")) << run.output;
        EXPECT_EQ(run.error_output, "");
        std::istringstream lines(run.output);
        // Counts bytes, which equal columns as long as the help is plain ASCII.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << "too wide for a terminal: " << line;
    }
    const auto version = run_tilepng({"--version"}, {});
    EXPECT_EQ(version.status, 0);
    // TILEPNG_VERSION is joined to its neighbours by the compiler, so it has to be defined as a
    // string literal.
    EXPECT_TRUE(version.output.starts_with("tilepng (quillwork) " TILEPNG_VERSION "\nCopyright 2026 ")) << version.output;
    EXPECT_NE(version.output.find("MIT (Expat) licence"), std::string::npos) << version.output;
}

TEST(Errors, NamesBeginningWithADashOrOutsideASCIIAreFiles) {
    // The "--" ends the options, so -o and its name have to come before it.
    const auto dashed = run_tilepng({"-o", "out.png", "--", "-picture"}, {{"-picture", picture}});
    EXPECT_EQ(dashed.status, 0) << dashed.error_output;
    EXPECT_TRUE(dashed.has_file("out.png"));

    // The editor saves a typed name in code page 437 as UTF-8; tilepng takes that name back.
    const auto editor = run_headless("tilepad", "sB\xC3\x84R{enter}q");  // BÄR
    // Stops here on failure, since the next run takes its input from the file the editor saved.
    ASSERT_EQ(editor.status, 0) << editor.error_output;
    ASSERT_TRUE(editor.has_file("B\xC3\x84R"));
    // Hands over the editor's own text under the same name, so the run checks the saved contents
    // as well as the name.
    const auto accented = run_tilepng({"B\xC3\x84R", "-o", "out.png"}, {{"B\xC3\x84R", editor.file("B\xC3\x84R")}});
    EXPECT_EQ(accented.status, 0) << accented.error_output;
    EXPECT_TRUE(accented.has_file("out.png"));
}

}  // namespace
}  // namespace quillwork::testing
