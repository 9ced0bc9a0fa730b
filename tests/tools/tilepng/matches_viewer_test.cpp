// tilepng's image is the viewer's picture: a picture the editor saves in the scripted machine,
// and crafted files, drawn pixel for pixel as tileview shows them (all but its closing message),
// with the model box as the editor shows it after drawing or loading the same tiles.
#include <gtest/gtest.h>

#include <string>

#include "editor_scripts.h"
#include "picture_checks.h"
#include "tilepng_run.h"

namespace quillwork::testing {
namespace {

Dump exported(const std::string& picture, bool with_model) {
    std::vector<std::string> arguments{"picture", "-o", "picture.png"};
    if (with_model) arguments.push_back("--model");
    const auto run = run_tilepng(arguments, {{"picture", picture}});
    EXPECT_EQ(run.status, 0) << run.error_output;
    return run.image("picture.png");
}

Dump viewer_screen(const std::string& picture) {
    const auto run = run_headless("tileview", "picture{enter}x", with_files({{"picture", picture}}));
    EXPECT_EQ(run.status, 0) << run.error_output;
    return run.screen;
}

// The viewer's screen but its closing message, and that message's place dark in the image.
void expect_viewers_picture(const Dump& image, const Dump& viewer, const std::string& name) {
    EXPECT_EQ(first_difference(image, viewer, whole_screen, closing_message), std::nullopt) << name;
    EXPECT_EQ(lit_pixels(image, closing_message.x1, closing_message.y1, closing_message.x2, closing_message.y2), 0)
        << name << ": the closing message is not part of the picture";
}

void expect_editors_model(const Dump& image, const Dump& editor, const std::string& name) {
    EXPECT_EQ(first_difference(image, editor, model_box), std::nullopt) << name << ": the model";
    EXPECT_EQ(first_difference(image, editor, model_label), std::nullopt) << name << ": the MODEL label";
}

TEST(MatchesViewer, APictureSavedByTheEditorIsTheViewersPictureWithTheEditorsModel) {
    // Every tool down column 40 with the tile of tool 20 erased, a run of empty boxes left to
    // the edge and up the first column, a tile of tool 20 at the far right, and the words.
    const std::string drawing = repeat("{down}+", 21) + "{tab}{up}{tab}" + "k{left}{wait 45}x" + "k{up}{wait 60}x" +
                                "--" + stamp_at(344, 40, 4, 4) + set_word(3, "SKY") + set_word(1, "FIELD") +
                                set_word(2, "WALL");
    const auto editor = run_tilepad(drawing + "{wait 1}{shot drawn.txt}" + save_as("picture") + "q");
    ASSERT_EQ(editor.status, 0) << editor.error_output;
    const std::string picture = editor.file("picture");
    const Dump drawn = editor.shot("drawn.txt");

    const Dump image = exported(picture, false);
    const Dump viewer = viewer_screen(picture);
    expect_viewers_picture(image, viewer, "the saved picture");
    int tiles = 0;
    for (int y = 4; y <= 192; y += 4)
        for (int x = 4; x <= 344; x += 4) {
            EXPECT_EQ(image.pattern(x, y), drawn.pattern(x, y)) << "tile (" << x << ", " << y << ") as the editor drew it";
            tiles += image.pattern(x, y) != dark_interior;
        }
    EXPECT_GT(tiles, 100);
    EXPECT_EQ(image.pattern(160, 180), dark_interior) << "the erased tile";
    EXPECT_EQ(image.pattern(160, 176), tool_interiors[19]);
    EXPECT_EQ(image.pattern(344, 40), tool_interiors[20]);

    const Dump with_model = exported(picture, true);
    expect_editors_model(with_model, drawn, "the saved picture");
    EXPECT_EQ(first_difference(with_model, image, Area{0, 0, 549, 199}), std::nullopt) << "the model adds only itself";
}

TEST(MatchesViewer, CraftedFilesAreDrawnAsTheViewerAndModelledAsTheEditor) {
    struct Case {
        std::string name;
        std::string picture;
        bool words_fit_the_editor = true;  // the editor shows long words over its model box
    };
    const Case cases[] = {
        {"three empty words", ",,,"},
        {"tool 21 alone in the last tile", "CAT,DOG,EMU, 21 , 344 , 192 ,"},
        {"the tool-5 record", ",,, 5 , 12 , 28 ,"},
        {"out of order, one tile twice", ",,, 19 , 40 , 4 , 2 , 4 , 40 , 13 , 8 , 8 , 14 , 8 , 8 ,"},
        {"no such tools", ",,, 0 , 12 , 8 , 22 , 16 , 8 , 1.5 , 20 , 8 , -3 , 24 , 8 ,"},
        {"off the frame and off the screen", ",,, 2 , 400 , 20 , 2 , 637 , 20 , 2 , 8 , 197 , 2 , 900 , 20 , 2 , -20 , 8 ,"},
        {"column 1 on the model's edge", ",,, 2 , 4 , 4 , 2 , 4 , 100 , 2 , 4 , 192 ,"},
        {"long and quoted words",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ12,ABCDEFGHIJKLMNOPQRSTUVWXYZ123,\"  A, B \" , 3 , 20 , 20 ,", false},
        {"ending in Ctrl-Z", "X,Y,Z, 3 , 20 , 20 ,\x1a"},
        {"the largest picture", full_picture_file()},
    };
    for (const Case& c : cases) {
        expect_viewers_picture(exported(c.picture, false), viewer_screen(c.picture), c.name);
        if (!c.words_fit_the_editor) continue;
        const auto editor = run_tilepad(load_from("picture") + "{shot loaded.txt}q", with_files({{"picture", c.picture}}));
        ASSERT_EQ(editor.status, 0) << c.name << ": " << editor.error_output;
        expect_editors_model(exported(c.picture, true), editor.shot("loaded.txt"), c.name);
    }
}

}  // namespace
}  // namespace quillwork::testing
