// Snapshots at a moment a writer names: the forms the command takes, and a
// run of the story's walkthrough that stops at each kind of moment.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/tools/moments/NamedMoment.h"
#include "story/Level.h"
#include "story/StoryRecords.h"
#include "ui/DialogueBoxUI.h"

namespace mw {
namespace {

// "A refused case must fail with the message "names no moment"; the last two checks are for Looks,
// which tells a named moment from a plain number of seconds such as "12.5"."
TEST(NamedMomentTest, TheFormsAWriterWrites) {
    struct Case {
        const char* text;
        bool ok;
        NamedMoment::Kind kind;
        const char* what;
        int count;
        float after;
    };
    // A '+' begins a delay only when what follows it is a number: "Ten+4 pizzas" stays one text,
    // while "Ten+0.5" gives the text "Ten" and 0.5 seconds. "decision:3+1" carries both numbers,
    // the third decision and one second after it. A count of 0 is refused for a decision, but
    // before '@' it turns the whole of "0@yuck" into a text.
    const Case cases[] = {
        {"line:My lucky wallet", true, NamedMoment::Kind::Line, "My lucky wallet", 1, 0},
        {"line:Ten+4 pizzas", true, NamedMoment::Kind::Line, "Ten+4 pizzas", 1, 0},  // not seconds: text
        {"line:Ten+0.5", true, NamedMoment::Kind::Line, "Ten", 1, 0.5f},
        {"line:2@l01/yuck", true, NamedMoment::Kind::LineInBeat, "l01/yuck", 2, 0},
        {"line:0@yuck", true, NamedMoment::Kind::Line, "0@yuck", 1, 0},  // lines count from 1: a text then
        {"decision", true, NamedMoment::Kind::Decision, "", 1, 0},
        {"decision:3+1", true, NamedMoment::Kind::Decision, "", 3, 1},
        {"beat:yuck", true, NamedMoment::Kind::Beat, "yuck", 1, 0},
        {"decision:x", false, {}, "", 0, 0},
        {"decision:0", false, {}, "", 0, 0},
        {"line:", false, {}, "", 0, 0},
        {"beat:", false, {}, "", 0, 0},
        {"lines:x", false, {}, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto m = NamedMoment::Parse(c.text);
        ASSERT_EQ(m.ok(), c.ok) << (m.ok() ? "" : m.error().ToString());
        // A refused form holds an error and no moment, so the loop must go on before the fields
        // below are read through m.
        if (!c.ok) {
            EXPECT_NE(m.error().message.find("names no moment"), std::string::npos);
            continue;
        }
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_EQ(m->text, c.what);
        EXPECT_EQ(m->count, c.count);
        EXPECT_FLOAT_EQ(m->after, c.after);
    }
    EXPECT_TRUE(NamedMoment::Looks("beat:x"));
    EXPECT_FALSE(NamedMoment::Looks("12.5"));
}

struct Stop {
    bool reached = false;
    double at = 0;
    double now = 0;
    std::string beat;
    std::string lastShown;  // the last line typed out before the stop
    int options = 0;
};

// Starts a fresh in-memory game, plays the walkthrough until the named moment or the script's end,
// and copies out what the tests compare, since the host ends with this function. Each call begins
// the story anew, so times from two calls can be compared.
Stop RunTo(const std::string& moment) {
    // A static flag outlives the host, so a run stopped in the middle of a line must not hand its
    // value to the next.
    DialogueBoxUI::isTyping = false;
    Stop out;
    GameOptions game;
    game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
    game.memoryStore = true;
    auto host = GameHost::Start(game);
    EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
    // ASSERT_ macros need a function that returns void, so this one leaves by hand with reached
    // still false.
    if (!host.ok()) return out;
    std::ifstream in(std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/story.txt");
    std::stringstream text;
    text << in.rdbuf();
    auto steps = ParseRunScript(text.str(), "story.txt");
    EXPECT_TRUE(steps.ok());
    auto m = NamedMoment::Parse(moment);
    EXPECT_TRUE(m.ok());
    {
        MomentWatch watch(**host, *m);
        HeadlessRunOptions run;
        run.steps = *steps;
        // The run asks the watch whether to stop. With a delay such as "+1.5" it goes on past the
        // moment, while at() keeps the time of the moment itself.
        run.until = [&] { return watch.Reached(); };
        RunHeadless(**host, run);
        out.reached = watch.at().has_value();
        out.at = watch.at().value_or(0);
    }
    out.now = (*host)->engine().clock().unscaledTime;
    if (const Level* level = Level::instance.get(); level && level->currentScriptableLevel)
        out.beat = level->currentScriptableLevel->id;
    return out;
}

TEST(NamedMomentTest, ARunStopsAtEachKindOfMoment) {
    Stop line = RunTo("line:My lucky wallet");
    ASSERT_TRUE(line.reached);
    EXPECT_NEAR(line.now, line.at, 1.0 / 30);  // the frame it typed out, not a guessed second

    Stop later = RunTo("line:My lucky wallet+1.5");
    ASSERT_TRUE(later.reached);
    EXPECT_NEAR(later.at, line.at, 1e-6);
    EXPECT_NEAR(later.now, line.at + 1.5, 1.0 / 30);

    Stop decision = RunTo("decision");
    ASSERT_TRUE(decision.reached);
    EXPECT_GT(decision.at, line.at);  // the first level's decision comes after its wallet
    EXPECT_EQ(decision.beat, "l01/yuck");

    Stop second = RunTo("decision:2");
    ASSERT_TRUE(second.reached);
    EXPECT_GT(second.at, decision.at);
    // rfind with position 0 can match only at the start, so this tests for the prefix "l02/".
    EXPECT_EQ(second.beat.rfind("l02/", 0), 0u) << second.beat;

    Stop beat = RunTo("beat:yuck");
    ASSERT_TRUE(beat.reached);
    EXPECT_EQ(beat.beat, "l01/yuck");
    EXPECT_LT(beat.at, decision.at);

    Stop inBeat = RunTo("line:1@l01/yuck");
    ASSERT_TRUE(inBeat.reached);
    EXPECT_GT(inBeat.at, beat.at);
    EXPECT_LT(inBeat.at, decision.at);

    EXPECT_FALSE(RunTo("line:Nobody ever says this").reached);
}

}  // namespace
}  // namespace mw
