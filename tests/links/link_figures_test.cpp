// The links' figures: the README's house picture, a hard full picture and the README's drawing
// session as links, each within its bound and read back exactly. The lengths go to the test's
// output and its XML properties.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

#include "links/link.h"
#include "program_run.h"
#include "quillwork/key_scripts.h"

namespace {

using quillwork::testing::file_bytes;

// The address a site of the suite would have, as a shared link begins with it.
constexpr std::string_view site = "https://quillwork.example.org/suite/";

links::ScriptSummary reader(std::string_view script) {
    quillwork::KeyScriptSummary summary = quillwork::summarize_key_script(script);
    return {std::move(summary.fault), summary.keys, summary.writes};
}

std::string screenshot_script(const std::string& program) {
    return file_bytes(std::string(QUILLWORK_SOURCE_DIR) + "/docs/screenshots/" + program + ".keys");
}

void report(const char* figure, std::size_t length, std::size_t bound) {
    std::cout << figure << ": " << length << " characters (bound " << bound << ")\n";
    testing::Test::RecordProperty(figure, static_cast<int>(length));
    EXPECT_LE(length, bound) << figure;
}

// The picture that the README's tileview screenshot shows: the one its drawing session saves.
TEST(LinkFigures, TheHousePictureIsAShortLink) {
    const auto drawn = quillwork::testing::run_headless("tilepad", screenshot_script("tilepad"));
    ASSERT_EQ(drawn.status, 0) << drawn.error_output;
    const std::string house = drawn.file("picture");
    const links::LinkMaking made = links::make_picture_link(house, site);
    ASSERT_TRUE(made) << made.sentence;
    report("house picture link", made.link.size(), 600);
    EXPECT_EQ(links::read_picture_link(made.link).picture, house);
}

// The example of docs/links.md was made by the first version of the format: every later reader
// still reads it, to the very picture it was made of.
TEST(LinkFigures, TheDocumentsExampleStillReadsAsTheHousePicture) {
    const std::string page = file_bytes(std::string(QUILLWORK_SOURCE_DIR) + "/docs/links.md");
    const std::size_t start = page.find("\nhttps://quillwork.example.org/suite/tileview.html#p1.");
    ASSERT_NE(start, std::string::npos) << "docs/links.md shows no house picture link";
    const std::string link = page.substr(start + 1, page.find('\n', start + 1) - start - 1);
    const auto drawn = quillwork::testing::run_headless("tilepad", screenshot_script("tilepad"));
    ASSERT_EQ(drawn.status, 0) << drawn.error_output;
    const links::PictureReading read = links::read_picture_link(link);
    ASSERT_TRUE(read) << read.sentence;
    EXPECT_EQ(read.picture, drawn.file("picture"));
}

TEST(LinkFigures, AFullPictureOfRandomTilesFits) {
    std::mt19937 random(20270105);
    std::string picture;
    for (int n = 0; n < 3; ++n) {
        for (int i = 0; i < 8; ++i) picture += static_cast<char>('A' + random() % 26);
        picture += ',';
    }
    int tiles = 0;
    for (int x = 4; x <= 344; x += 4)
        for (int y = 4; y <= 192; y += 4, ++tiles)
            picture += " " + std::to_string(random() % 21 + 1) + " , " + std::to_string(x) + " , " + std::to_string(y) + " ,";
    ASSERT_EQ(tiles, 4128);
    const links::LinkMaking made = links::make_picture_link(picture, site);
    ASSERT_TRUE(made) << made.sentence;
    report("full picture link", made.link.size(), 8000);
    EXPECT_EQ(links::read_picture_link(made.link).picture, picture);
}

TEST(LinkFigures, TheDrawingSessionIsARunLink) {
    const std::string session = screenshot_script("tilepad");
    const links::LinkMaking made = links::make_run_link("tilepad", session, site, reader);
    ASSERT_TRUE(made) << made.sentence;
    report("drawing session run link", made.link.size(), 2000);
    const links::RunReading read = links::read_run_link(made.link, reader);
    ASSERT_TRUE(read) << read.sentence;
    EXPECT_EQ(read.script, links::without_writing_tokens(session));
    EXPECT_EQ(read.program, "tilepad");
}

}  // namespace
