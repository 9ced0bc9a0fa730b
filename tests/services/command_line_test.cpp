// The command line the services read for every program: help and version win, a program's one
// argument is a file taken by its host path as given, and every other argument is a mistake (exit 2)
// named on standard error with the usage.
#include <gtest/gtest.h>


#include "command_line.h"
#include "settings.h"

namespace quillwork {
namespace {

// Hands argument lists and a ProgramInfo to read_command_line and checks what comes back: the
// CommandLine, the text left in `output` and the text left in `errors`. One parameterised test
// runs a table of cases through a single body, which also looks for control characters in whatever
// reached standard error. The separate tests after it pin what the table leaves open: the layout
// of the help, the shortening of a huge argument and the version text. Two constant programs serve
// them all, one that takes a file and one that does not, and their main routine is empty because
// reading a command line starts no program.
void no_routine() {}

// In `keys` a tab parts a key from its description and a newline ends the row. The first row is
// too long for one line of help, so the help test also sees it wrapped. The word in `argument`
// comes back in the usage line and in messages such as "one PICTURE at a time".
const ProgramInfo viewer{.name = "viewer",
                         .main_routine = no_routine,
                         .summary = "Shows a picture.\n",
                         .keys = "Enter\tshows the picture file whose name is typed at the prompt, then every tile of it, "
                                 "row by row\nany key\tends it\n",
                         .argument = "PICTURE"};
// Sets neither `keys` nor `argument`, so a plain word is a mistake for it and its help must say
// that no key is read.
const ProgramInfo editor{.name = "editor", .main_routine = no_routine, .summary = "Edits.\n"};

// `what` also becomes the name of the generated test, so it may hold only letters, digits and
// underscores and must be unique in the table.
struct Case {
    const char* what;
    const ProgramInfo* program;
    std::vector<std::string> arguments;
    std::optional<int> exit_status;     // none: the machine starts
    std::optional<std::string> host_file;  // as given
    const char* error_part;             // in standard error; "" for none at all
    bool pictures_folder = false;       // --pictures-folder taken
};

// GoogleTest finds this through the namespace of Case, so the two must stay together; without it a
// failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, ReadAsMeant) {
    const Case& c = GetParam();
    std::string output, errors;
    const CommandLine read = read_command_line(*c.program, c.arguments, output, errors);
    EXPECT_EQ(read.exit_status, c.exit_status);
    EXPECT_EQ(read.host_file, c.host_file);
    EXPECT_EQ(read.pictures_folder, c.pictures_folder);
    // An empty part asks for complete silence on standard error. It needs its own branch, because
    // searching for an empty text succeeds at position 0 and would prove nothing.
    if (std::string_view(c.error_part).empty()) {
        EXPECT_EQ(errors, "");
    } else {
        EXPECT_NE(errors.find(c.error_part), std::string::npos) << errors;
        EXPECT_NE(errors.find("Usage: " + std::string(c.program->name)), std::string::npos) << errors;
        EXPECT_EQ(output, "") << "a mistake prints nothing on standard output";
    }
    // Read as unsigned char because plain char may be signed: the UTF-8 byte 0xC3 would then be
    // negative and fail the comparison with 0x20.
    for (const unsigned char c : errors)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F)) << "no C0 control: " << errors;
    // In UTF-8 these are the bytes C2 9B and E2 80 AE, all above 0x7F, so the loop above lets them
    // pass. The first starts a terminal control sequence in one character, the second reverses the
    // direction of the text after it.
    for (const char* c1_or_override : {"\u009b", "\u202e"})
        EXPECT_EQ(errors.find(c1_or_override), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineCases,
    ::testing::Values(Case{"none", &editor, {}, std::nullopt, std::nullopt, ""},
                      Case{"help", &editor, {"--help"}, 0, std::nullopt, ""},
                      Case{"short_help", &editor, {"-h"}, 0, std::nullopt, ""},
                      Case{"version", &editor, {"--version"}, 0, std::nullopt, ""},
                      Case{"help_wins_over_a_mistake", &editor, {"stray", "--help"}, 0, std::nullopt, ""},
                      Case{"stray_word", &editor, {"stray"}, 2, std::nullopt, "unexpected argument 'stray'"},
                      Case{"unknown_option", &editor, {"--verbose"}, 2, std::nullopt, "unknown option '--verbose'"},
                      Case{"help_after_double_dash_is_no_option", &editor, {"--", "--help"}, 2, std::nullopt,
                           "unexpected argument '--help'"},
                      Case{"picture", &viewer, {"house"}, std::nullopt, "house", ""},
                      Case{"pictures_folder", &viewer, {"--pictures-folder"}, std::nullopt, std::nullopt, "", true},
                      Case{"pictures_folder_and_a_picture", &viewer, {"--pictures-folder", "house"}, std::nullopt, "house", "", true},
                      Case{"pictures_folder_after_double_dash", &viewer, {"--", "--pictures-folder"}, std::nullopt,
                           "--pictures-folder", ""},
                      Case{"pictures_folder_of_a_program_without_files", &editor, {"--pictures-folder"}, 2, std::nullopt,
                           "unknown option '--pictures-folder'"},
                      Case{"picture_with_a_comma_and_blanks", &viewer, {" a,b "}, std::nullopt, " a,b ", ""},
                      Case{"picture_in_utf8", &viewer, {"ÄPFEL"}, std::nullopt, "ÄPFEL", ""},
                      Case{"picture_named_like_an_option", &viewer, {"--", "-house"}, std::nullopt, "-house", ""},
                      Case{"picture_named_dash", &viewer, {"-"}, std::nullopt, "-", ""},
                      Case{"two_pictures", &viewer, {"a", "b"}, 2, std::nullopt, "one PICTURE at a time"},
                      Case{"empty_picture", &viewer, {""}, 2, std::nullopt, "the PICTURE is empty"},
                      Case{"picture_the_code_page_lacks", &viewer, {"/home/u/Изображения/日本"}, std::nullopt,
                           "/home/u/Изображения/日本", ""},
                      Case{"picture_not_utf8", &viewer, {"\xFF.tpd"}, std::nullopt, "\xFF.tpd", ""},
                      Case{"picture_with_a_line_end", &viewer, {"\u65e5\n"}, std::nullopt, "\u65e5\n", ""},
                      // What the message shows of an argument can drive no terminal.
                      Case{"option_that_writes_the_clipboard", &viewer, {"--\x1b]52;c;SGVsbG8=\a"}, 2, std::nullopt,
                           "unknown option '--\\x1b]52;c;SGVsbG8=\\x07'"},
                      Case{"stray_word_of_controls", &editor, {"\u009b2J\u202etxt"}, 2, std::nullopt,
                           "unexpected argument '\\u009b2J\\u202etxt'"},
                      Case{"second_picture_with_a_c1_byte", &viewer, {"a", "\x9b" "31m"}, 2, std::nullopt,
                           "one PICTURE at a time, not '\\x9b31m' too"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// Descriptions line up behind the longest key: two blanks, the seven letters of "any key" and two
// blanks make 11 columns. The first line of the Enter row adds 68 characters to that and is
// exactly 79 wide, so "tile" has to wrap.
TEST(CommandLine, HelpTellsWhatTheProgramDoesItsKeysEverySettingAndTheManualPage) {
    std::string output, errors;
    read_command_line(viewer, {"--help"}, output, errors);
    const std::string help = output;
    EXPECT_TRUE(help.starts_with("Usage: viewer [--pictures-folder] [PICTURE]\n")) << help;
    // The keys table's rows under each other, each line wrapped under itself.
    EXPECT_NE(help.find("Shows a picture.\nKeys:\n"
                        "  Enter    shows the picture file whose name is typed at the prompt, then every\n"
                        "           tile of it, row by row\n"
                        "  any key  ends it\n"
                        "In a window, these keys are the window's own:\n"
                        "  F11, Alt+Enter  switches to full screen and back\n"
                        "  F12             saves a screenshot, viewer-NNN.png, in the working folder\n"),
              std::string::npos)
        << help;
    // Each of the window's keys of the display keys' table, and the option of a program given files.
    for (const char* row : {"\n  F9              starts or stops a recording, viewer-NNN.gif,",
                            "\n  Pause           holds the program until the next key\nOptions:\n  --pictures-folder  "})
        EXPECT_NE(help.find(row), std::string::npos) << row << "\n" << help;
    // Comparing two truths checks both directions: a setting with help text must have a row, and
    // one without must have none. The blanks around the name keep it from matching inside a longer
    // one.
    for (const Setting& setting : machine_settings())
        EXPECT_EQ(help.find("  " + std::string(setting.name) + " ") != std::string::npos, !setting.help.empty())
            << setting.name << ":\n" << help;
    EXPECT_TRUE(help.ends_with("Manual page: man 6 viewer\n")) << help;
    // size() counts bytes, which is never less than the columns shown, so the limit also holds for
    // text beyond ASCII.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << "too wide for a terminal: " << line;
}

// The statement takes the place of the table, and the window's keys must follow on the very next
// line.
TEST(CommandLine, HelpSaysSoOfAProgramThatReadsNoKey) {
    std::string output, errors;
    read_command_line(editor, {"--help"}, output, errors);
    EXPECT_NE(output.find("Edits.\nKeys: none; it reads no key.\nIn a window,"), std::string::npos) << output;
}

// Only the first line is measured, since the usage comes after it. Both ends of the argument must
// survive around the dots, as in 'startxx...xxend'.
TEST(CommandLine, AHugeArgumentIsNamedCutInTheMiddle) {
    std::string output, errors;
    const std::string huge = "start" + std::string(100'000, 'x') + "end";
    EXPECT_EQ(read_command_line(editor, {huge}, output, errors).exit_status, 2);
    const std::string first_line = errors.substr(0, errors.find('\n'));
    EXPECT_TRUE(first_line.starts_with("editor: unexpected argument 'startxx")) << first_line;
    EXPECT_TRUE(first_line.ends_with("xxend'")) << first_line;
    EXPECT_NE(first_line.find("x...x"), std::string::npos) << first_line;
    // An upper bound and not the exact length, so the number of characters kept at each end can
    // change without breaking the test.
    EXPECT_LE(first_line.size(), 300u);
}

TEST(CommandLine, VersionIsTheSuitesFromTheBuild) {
    std::string output, errors;
    read_command_line(editor, {"--version"}, output, errors);
    // The macro is joined to its neighbours by the preprocessor, so it must expand to a string
    // literal. The newline after it keeps a longer version from passing as a match.
    EXPECT_TRUE(output.starts_with("editor (quillwork) " QUILLWORK_VERSION "\n")) << output;
    EXPECT_NE(output.find("\nCopyright 2026 the Quillwork developers\nMIT (Expat) licence"), std::string::npos)
        << output;
}

}  // namespace
}  // namespace quillwork
