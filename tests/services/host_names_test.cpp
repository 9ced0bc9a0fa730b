// Files named from outside the machine: shown inside it by their code page 437 rendering, and
// opened by their host paths exactly as given, while names the program gives itself keep the
// plain code page 437 meaning.
#include <gtest/gtest.h>

#include "code_page_437.h"
#include "files_fixture.h"

namespace quillwork::testing {
namespace {

TEST(HostNames, AreShownByTheCharactersCodePage437HasAndAQuestionMarkForEachOther) {
    struct Case {
        std::string host;
        std::string shown;
    };
    const Case cases[] = {
        {"house.tpd", "house.tpd"},
        {"ÄPFEL", "\x8E" "PFEL"},
        {"/home/u/Изображения/house.tpd", "/home/u/" + std::string(11, '?') + "/house.tpd"},
        {"日本 ✓", "?? ?"},
        {"a\xFF" "b", "a?b"},                 // a byte that begins nothing
        {"a\xC3", "a?"},                      // a sequence cut short at the end
        {"\xE2\x82" "x", "??x"},              // cut short before another character
        {"\xC0\xAE", "??"},                   // an overlong "." is no dot
        {"\xF0\x9F\x98\x80.tpd", "?.tpd"},    // one character of four bytes
        {"a\nb\x7F\x1B[2J", "a?b??[2J"},     // controls are no characters to show
    };
    for (const Case& c : cases) EXPECT_EQ(text_shown_for_host_name(c.host), c.shown) << c.host;
}

class HostFiles : public FilesTest {};

TEST_F(HostFiles, OpenByTheirHostPathUnderTheNameShownForThem) {
    const std::string host = path("Изображения.tpd");
    put("Изображения.tpd", "CAT,");
    const std::string shown = m().name_host_file(host);
    EXPECT_EQ(shown, text_shown_for_host_name(host));
    open_text_file(shown, FileMode::input, 1);
    EXPECT_EQ(read_item_text(1), "CAT");
    close_file(1);

    open_text_file(shown, FileMode::output, 2);
    write_item(2, "DOG,");
    close_file(2);
    EXPECT_EQ(bytes("Изображения.tpd"), "DOG,") << "saved back to the same host file";
    EXPECT_FALSE(std::filesystem::exists(path(std::string(11, '?') + ".tpd")));
}

TEST_F(HostFiles, ANameNotBoundToAHostPathIsTheOneItSpells) {
    m().name_host_file(path("Изображения.tpd"));
    open_text_file(text_shown_for_host_name(path("Другое.tpd")), FileMode::output, 1);
    close_file(1);
    EXPECT_TRUE(std::filesystem::exists(path("??????.tpd")));
    EXPECT_FALSE(std::filesystem::exists(path("Изображения.tpd")));
}

}  // namespace
}  // namespace quillwork::testing
