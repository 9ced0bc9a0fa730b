// The animation end to end in the scripted machine: every dump compared pixel by pixel with
// the test's own model (start positions from the generator, the pass, the clipped line), and
// the rules that can be seen without the model: short lines after each start, the colour
// rules pass by pass, space and ignored keys, the colour kept across S, the end at Q.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "whirl_model.h"
#include "whirl_session.h"

namespace {

using quillwork::testing::Dump;
using quillwork::testing::RunResult;
using quillwork::testing::run_headless;
using whirl_model::Animation;
using whirl_model::Ends;
using whirl_model::Session;
using whirl_model::Variant;

const Variant* const variants[] = {&whirl_model::four_colour, &whirl_model::two_colour};

int graphics_mode(const Variant& variant) { return variant.width == 640 ? 2 : 1; }

::testing::AssertionResult same_picture(const Dump& dump, const Animation& model, const Variant& variant) {
    if (dump.mode != graphics_mode(variant) || dump.width != variant.width || dump.height != 200)
        return ::testing::AssertionFailure() << "expected mode " << graphics_mode(variant) << " at " << variant.width
                                             << "x200, came mode " << dump.mode << " at " << dump.width << "x" << dump.height;
    int differences = 0;
    std::ostringstream first;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < variant.width; ++x)
            if (dump.pixel(x, y) != model.pixel(x, y) && ++differences <= 5)
                first << " (" << x << ", " << y << ") expected " << model.pixel(x, y) << " came " << dump.pixel(x, y) << ";";
    if (differences == 0) return ::testing::AssertionSuccess();
    const Ends& e = model.ends();
    return ::testing::AssertionFailure() << differences << " pixels differ from the model after " << model.passes()
                                         << " passes (its ends at (" << e.x1 << ", " << e.y1 << ") and (" << e.x2 << ", "
                                         << e.y2 << ")), first:" << first.str();
}

struct Played {
    RunResult run;
    Animation model;
};

// Runs the session in the program and in the model side by side, checking every shot and the
// final screen against the model's picture at that pass.
Played play(const Variant& variant, const Session& session) {
    Played played{run_headless(variant.program, session.script()), Animation(variant, session.title_polls())};
    Animation& model = played.model;
    std::size_t next_shot = 0;
    const auto check_shots = [&] {
        if (model.ended()) return;  // a shot after the ending pass is never reached
        for (; next_shot < session.shots().size() && session.shots()[next_shot].second == model.passes(); ++next_shot) {
            const std::string& name = session.shots()[next_shot].first;
            if (!played.run.has_file(name)) {
                ADD_FAILURE() << "the shot " << name << " was not written";
                continue;
            }
            EXPECT_TRUE(same_picture(played.run.shot(name), model, variant)) << "in the shot " << name;
        }
    };
    check_shots();
    for (const std::string& key : session.pass_keys()) {
        if (model.ended()) break;
        model.pass(key);
        check_shots();
    }
    EXPECT_TRUE(same_picture(played.run.screen, model, variant)) << "in the final screen";
    return played;
}

struct Extent {
    int lit = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

Extent lit_extent(const Dump& dump) {
    Extent extent;
    for (int y = 0; y < dump.height; ++y)
        for (int x = 0; x < dump.width; ++x)
            if (dump.pixel(x, y) != 0) {
                ++extent.lit;
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
                extent.bottom = std::max(extent.bottom, y);
            }
    return extent;
}

TEST(WhirlAnimation, FirstLineStartsWhereTheTitleWaitLeftTheGenerator) {
    for (const Variant* variant : variants) {
        for (const int empty_polls : {0, 1, 2, 5, 33, 250, 1000}) {
            SCOPED_TRACE(variant->program + " after " + std::to_string(empty_polls) + " empty title polls");
            const Played played = play(*variant, Session(empty_polls, "x").idle(1));
            EXPECT_EQ(played.run.status, 2) << played.run.error_output;
        }
    }
}

TEST(WhirlAnimation, EveryStartBeginsWithAShortLine) {
    for (const Variant* variant : variants) {
        SCOPED_TRACE(variant->program);
        // Four passes from one start to the first line of the next keep that line a white one
        // on the two-colour screen.
        Session session(3, "x");
        session.idle(1).shot("start0.txt");
        for (int start = 1; start <= 30; ++start)
            session.idle(1).press(start % 2 ? "s" : "S").idle(1).shot("start" + std::to_string(start) + ".txt");
        const Played played = play(*variant, session);
        for (const auto& [name, passes] : session.shots()) {
            // One pass after a start each end has moved one pixel across and down: at most
            // 20 + 2 apart across and 15 + 2 down.
            const Extent extent = lit_extent(played.run.shot(name));
            EXPECT_GT(extent.lit, 0) << name << ": no line after the start";
            EXPECT_LE(extent.right - extent.left, 22) << name;
            EXPECT_LE(extent.bottom - extent.top, 17) << name;
        }
    }
}

// Whether the end points reach every bounce position (x = 0, x = W + 1, y = 0, y = 201) in
// the session's passes. Some starts never do: the ends can circle each other for ever,
// turning at each lining-up.
bool reaches_every_edge(const Variant& variant, const Session& session) {
    Animation model(variant, session.title_polls());
    model.stop_drawing();
    bool left = false, right = false, top = false, bottom = false;
    for (const std::string& key : session.pass_keys()) {
        model.pass(key);
        const Ends& e = model.ends();
        left |= e.x1 == 0 || e.x2 == 0;
        right |= e.x1 == variant.width + 1 || e.x2 == variant.width + 1;
        top |= e.y1 == 0 || e.y2 == 0;
        bottom |= e.y1 == 201 || e.y2 == 201;
    }
    return left && right && top && bottom;
}

TEST(WhirlAnimation, LongRunBouncesOffEveryEdgeAndMatchesTheModel) {
    for (const Variant* variant : variants) {
        SCOPED_TRACE(variant->program);
        const auto long_run = [variant](int empty_polls) {
            Session session(empty_polls, "x");
            for (int block = 1; block <= 10; ++block)
                session.idle(variant->width == 640 ? 250 : 150).shot("pass" + std::to_string(block) + ".txt");
            return session;
        };
        int empty_polls = 0;
        while (empty_polls < 50 && !reaches_every_edge(*variant, long_run(empty_polls))) ++empty_polls;
        ASSERT_LT(empty_polls, 50) << "no start in the model reaches all four bounce positions";
        play(*variant, long_run(empty_polls));
    }
}

// A coordinate of one end point, with its step and the two positions where it turns.
struct Coordinate {
    const char* name;
    int Ends::*position;
    int Ends::*step;
    bool across;
};

const Coordinate coordinates[] = {{"x1", &Ends::x1, &Ends::dx1, true},
                                  {"y1", &Ends::y1, &Ends::dy1, false},
                                  {"x2", &Ends::x2, &Ends::dx2, true},
                                  {"y2", &Ends::y2, &Ends::dy2, false}};

// A run in which a turn at an edge is cancelled by a lining-up in pass `pass`, after which
// the end carries on `beyond` more passes past the edge.
struct Cancel {
    int empty_polls;
    int pass;
    int beyond;
    const Coordinate* coordinate;
    int edge;
};

std::optional<Cancel> find_cancelled_turn(const Variant& variant) {
    for (int empty_polls = 0; empty_polls < 1000; ++empty_polls) {
        Animation model(variant, empty_polls + 2);
        model.stop_drawing();
        for (int pass = 1; pass <= 3000; ++pass) {
            const Ends before = model.ends();
            model.pass("");
            for (const Coordinate& c : coordinates) {
                const int at = model.ends().*c.position;
                const int far_edge = c.across ? variant.width + 1 : 201;
                const int outwards = at == 0 ? -1 : 1;
                if ((at != 0 && at != far_edge) || model.ends().*c.step != before.*c.step || before.*c.step != outwards ||
                    pass < 3)
                    continue;
                // On the two-colour screen the line shown must be a white one: an odd pass.
                const int beyond = variant.width == 640 && (pass + 3) % 2 == 0 ? 4 : 3;
                Animation later = model;
                for (int i = 0; i < beyond; ++i) later.pass("");
                if (later.ends().*c.position == at + beyond * model.ends().*c.step)
                    return Cancel{empty_polls, pass, beyond, &c, at};
            }
        }
    }
    return std::nullopt;
}

TEST(WhirlAnimation, CancelledTurnCarriesTheEndPastTheEdge) {
    for (const Variant* variant : variants) {
        SCOPED_TRACE(variant->program);
        const std::optional<Cancel> cancel = find_cancelled_turn(*variant);
        ASSERT_TRUE(cancel) << "no run of the model cancels a turn at an edge";
        SCOPED_TRACE(std::string("the turn of ") + cancel->coordinate->name + " at " + std::to_string(cancel->edge) +
                     " in pass " + std::to_string(cancel->pass) + " after " + std::to_string(cancel->empty_polls) +
                     " empty title polls");
        // Space clears the screen the pass before the shot, so the shot holds one line: the one
        // whose end lies `beyond` pixels past the edge. Cut at the screen's edge, it touches the
        // screen's last column or row on that side; an end that had turned would lie that far
        // inside instead.
        const int shot_pass = cancel->pass + cancel->beyond;
        Session session(cancel->empty_polls, "x");
        session.idle(shot_pass - 3).press(" ").idle(1).shot("beyond.txt");
        const Played played = play(*variant, session);
        const Dump beyond = played.run.shot("beyond.txt");
        EXPECT_GT(lit_extent(beyond).lit, 0);
        const bool across = cancel->coordinate->across;
        const int screen_edge = cancel->edge == 0 ? 0 : across ? variant->width - 1 : 199;
        int edge_lit = 0;
        for (int i = 0; i < (across ? 200 : variant->width); ++i)
            edge_lit += (across ? beyond.pixel(screen_edge, i) : beyond.pixel(i, screen_edge)) != 0;
        const Ends& e = played.model.ends();
        const Extent extent = lit_extent(beyond);
        EXPECT_GT(edge_lit, 0) << "the line from beyond the edge should reach it; the model's ends (" << e.x1 << ", " << e.y1
                               << ") and (" << e.x2 << ", " << e.y2 << "), lit from (" << extent.left << ", " << extent.top
                               << ") to (" << extent.right << ", " << extent.bottom << ")";
    }
}

TEST(WhirlAnimation, TwoColoursAlternateWhiteAndBlackFromTheFirstLine) {
    Session session(9, "x");
    for (int pass = 1; pass <= 60; ++pass) session.idle(1).shot("pass" + std::to_string(pass) + ".txt");
    const Played played = play(whirl_model::two_colour, session);
    Dump before = played.run.shot("pass1.txt");
    EXPECT_GT(lit_extent(before).lit, 0) << "the first line should be white";
    int passes_with_changes = 1;
    for (int pass = 2; pass <= 60; ++pass) {
        const Dump after = played.run.shot("pass" + std::to_string(pass) + ".txt");
        const int colour = pass % 2;
        bool changed = false;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    changed = true;
                    ASSERT_EQ(after.pixel(x, y), colour) << "pass " << pass << " at (" << x << ", " << y << ")";
                }
        passes_with_changes += changed;
        before = after;
    }
    EXPECT_GE(passes_with_changes, 40) << "too few passes changed the screen to judge their colours";
}

TEST(WhirlAnimation, FourColoursMoveOnThroughOneTwoThreeAndNeverZero) {
    Session session(9, "x");
    constexpr int passes = 80;
    for (int pass = 1; pass <= passes; ++pass) session.idle(1).shot("pass" + std::to_string(pass) + ".txt");
    const Played played = play(whirl_model::four_colour, session);
    Dump before = played.run.shot("pass1.txt");
    int previous = 0;  // the colour of the last pass that changed the screen, 0 before the first
    int previous_pass = 0;
    std::set<int> seen;
    for (int pass = 1; pass <= passes; ++pass) {
        const Dump after = pass == 1 ? before : played.run.shot("pass" + std::to_string(pass) + ".txt");
        std::set<int> colours;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (after.pixel(x, y) != (pass == 1 ? 0 : before.pixel(x, y))) colours.insert(after.pixel(x, y));
        before = after;
        if (colours.empty()) continue;
        ASSERT_EQ(colours.size(), 1u) << "pass " << pass << " drew in more than one colour";
        const int colour = *colours.begin();
        ASSERT_GE(colour, 1) << "pass " << pass;
        ASSERT_LE(colour, 3) << "pass " << pass;
        if (pass == 1) {
            EXPECT_LE(colour, 2) << "the first line is 1 or 2";
        } else if (previous_pass == pass - 1) {
            EXPECT_NE(colour, previous) << "pass " << pass << " kept the colour of the pass before";
            if (previous == 3) {
                EXPECT_EQ(colour, 1) << "pass " << pass << ": after 3 comes 1";
            }
        }
        seen.insert(colour);
        previous = colour;
        previous_pass = pass;
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(WhirlAnimation, SpaceClearsTheScreenAndKeepsPositionsAndSteps) {
    for (const Variant* variant : variants) {
        SCOPED_TRACE(variant->program);
        const Played cleared = play(*variant, Session(5, "x").idle(40).press(" ").idle(25));
        const Played kept = play(*variant, Session(5, "x").idle(40).press("z").idle(25));
        // The lines after the clear are the last ones drawn in both runs, so wherever the
        // cleared screen is lit it shows what the uncleared one shows.
        const Extent cleared_extent = lit_extent(cleared.run.screen), kept_extent = lit_extent(kept.run.screen);
        EXPECT_GT(cleared_extent.lit, 0);
        EXPECT_LT(cleared_extent.lit, kept_extent.lit) << "space should have cleared the older lines";
        int differing = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < variant->width; ++x)
                differing += cleared.run.screen.pixel(x, y) != 0 && cleared.run.screen.pixel(x, y) != kept.run.screen.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels of the lines after the clear differ from the run without it";
    }
}

TEST(WhirlAnimation, OtherKeysAreIgnored) {
    for (const Variant* variant : variants) {
        const Played untouched = play(*variant, Session(5, "x").idle(22));
        for (const std::string& key : std::vector<std::string>{"z", "1", std::string("\0H", 2), "\r"}) {
            SCOPED_TRACE(variant->program + " with key code " + std::to_string(static_cast<unsigned char>(key.back())));
            const Played pressed = play(*variant, Session(5, "x").idle(10).press(key).idle(10));
            EXPECT_EQ(pressed.run.status, 2);
            EXPECT_EQ(pressed.run.screen.pixel_rows, untouched.run.screen.pixel_rows) << "the key changed the picture";
        }
    }
}

TEST(WhirlAnimation, RestartKeepsTheTwoColourSequenceRunning) {
    // Passes 1 and 3 are white; S is read in pass 3, so pass 4, the first after the restart,
    // is black on the cleared screen, and pass 5 white again.
    const Played first_after = play(whirl_model::two_colour, Session(0, "x").idle(1).press("s").idle(1));
    EXPECT_EQ(lit_extent(first_after.run.screen).lit, 0) << "the first line after S should be black";
    const Played second_after = play(whirl_model::two_colour, Session(0, "x").idle(1).press("s").idle(2));
    EXPECT_GT(lit_extent(second_after.run.screen).lit, 0) << "the second line after S should be white";
}

TEST(WhirlAnimation, RestartKeepsTheFourColourSequenceRunning) {
    Session session(12, "x");
    for (int restart = 1; restart <= 6; ++restart)
        session.idle(restart).shot("before" + std::to_string(restart) + ".txt").press(restart % 2 ? "S" : "s").idle(3).shot("after" + std::to_string(restart) + ".txt");
    play(whirl_model::four_colour, session);
}

TEST(WhirlAnimation, QEndsTheProgramAfterDrawingItsPass) {
    for (const Variant* variant : variants) {
        for (const std::string key : {"q", "Q"}) {
            SCOPED_TRACE(variant->program + " with " + key);
            const Played played = play(*variant, Session(4, "x").idle(6).press(key).shot("after.txt").idle(5));
            EXPECT_EQ(played.run.status, 0) << played.run.error_output;
            EXPECT_EQ(played.run.error_output, "");
            EXPECT_EQ(played.model.passes(), 8);
            EXPECT_FALSE(played.run.has_file("after.txt")) << "the program went on after " << key;
        }
    }
}

}  // namespace
