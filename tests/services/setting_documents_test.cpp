// The documents made from the settings table say what the table says: the README's rows and
// the manual pages' ENVIRONMENT entries list every setting a person may give, in the table's
// order, and none that is not for a person; every manual page the build made holds the entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "backend_descriptions.h"
#include "setting_documents.h"
#include "settings.h"

namespace quillwork::testing {
namespace {

std::string whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where each setting's own line starts in `text`, in the table's order; npos for one not there.
std::vector<std::size_t> places(const std::string& text, const std::string& before, const std::string& after) {
    std::vector<std::size_t> found;
    for (const Setting& setting : machine_settings()) found.push_back(text.find(before + std::string(setting.name) + after));
    return found;
}

TEST(SettingDocuments, ListEverySettingForAPersonInTheTablesOrderAndNoOther) {
    for (const auto& [form, text, before, after] :
         {std::tuple{"markdown", settings_markdown(), std::string("| `"), std::string("` | ")},
          std::tuple{"roff", settings_roff(), std::string(".TP\n.B "), std::string("\n")}}) {
        std::size_t previous = 0;
        const auto found = places(text, before, after);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Setting& setting = machine_settings()[i];
            if (setting.help.empty()) {
                EXPECT_EQ(text.find(std::string(setting.name)), std::string::npos) << form << " lists " << setting.name;
                continue;
            }
            ASSERT_NE(found[i], std::string::npos) << form << " lacks " << setting.name << ":\n" << text;
            EXPECT_GT(found[i], previous) << form << ": " << setting.name << " out of the table's order";
            previous = found[i];
        }
    }
}

TEST(SettingDocuments, SayWhatUnsetMeansAndWhoUsesItWithValuesInBoldOrAsCode) {
    const std::string markdown = settings_markdown(), roff = settings_roff();
    EXPECT_NE(markdown.find("| `QUILLWORK_SCALE` | how the window scales the picture: `sharp` ("), std::string::npos) << markdown;
    EXPECT_NE(markdown.find(" | `sharp` | window, terminal |\n"), std::string::npos) << markdown;
    EXPECT_NE(roff.find(".B QUILLWORK_SCALE\nHow the window scales the picture: \\fBsharp\\fR ("), std::string::npos) << roff;
    EXPECT_NE(roff.find("Unset: \\fBsharp\\fR.\nUsed by: window, terminal.\n"), std::string::npos) << roff;
    EXPECT_NE(roff.find(".B QUILLWORK_DISPLAY\n"), std::string::npos);
    EXPECT_NE(roff.find("Used by: every back-end.\n"), std::string::npos) << roff;
}

// QUILLWORK_DISPLAY's line in --help and its entry in the documents name each back-end of the
// build from their table, and no other build's.
TEST(SettingDocuments, TheDisplaysLineAndEntryNameEveryBackEndOfTheBuild) {
    const auto settings = machine_settings();
    const auto display =
        std::find_if(settings.begin(), settings.end(), [](const Setting& s) { return s.name == "QUILLWORK_DISPLAY"; });
    ASSERT_NE(display, settings.end());
    for (const BackendDescription& backend : backend_descriptions) {
        const bool built = backend.build == this_build;
        EXPECT_EQ(display->help.find(backend.name) != std::string::npos, built)
            << backend.name << ": " << display->help;
        const std::string entry = "`" + std::string(backend.name) + "` (" + std::string(backend.meaning) + ")";
        EXPECT_EQ(display->meaning.find(entry) != std::string::npos, built) << backend.name << ": " << display->meaning;
    }
}

TEST(SettingDocuments, EveryManualPageOfTheMachinesProgramsHoldsTheEntries) {
    const std::string entries = settings_roff();
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLWORK_BUILD_DIR "/man/man6")) {
        if (entry.path().extension() != ".6") continue;
        ++pages;
        const std::string page = whole_file(entry.path());
        EXPECT_NE(page.find(".SH ENVIRONMENT\n" + entries + ".SH "), std::string::npos)
            << entry.path() << " lacks the settings' entries, or holds others of its own";
    }
    EXPECT_GT(pages, 0) << "no manual page in " QUILLWORK_BUILD_DIR "/man/man6";
}

}  // namespace
}  // namespace quillwork::testing
