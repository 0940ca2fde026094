/*
 * Checks how the text of a run script is turned into steps, and how many frames those steps take.
 * ParseRunScript gives either the list of steps or an error naming the script and the line. The
 * first three tests compare fields of the parsed steps; the third also plays them through
 * RunHeadless on a small story and counts the engine's frames. The last compares whole error
 * texts.
 */
#include <gtest/gtest.h>

#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "frontends/host/RunScript.h"

namespace mw {
namespace {

TEST(RunScriptTest, ReadsEveryStep) {
    auto steps = ParseRunScript(
        "# start\nwait 1.5\ntap 540 960   # centre\ntap-object OptionA\n\n"
        "drag 100 200 300 400 0.5\ndrag-object Chips 540 900 1\nkey k\n",
        "s.txt");
    ASSERT_TRUE(steps.ok()) << steps.error().ToString();
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ((*steps)[0].kind, RunStep::Kind::Wait);
    EXPECT_FLOAT_EQ((*steps)[0].seconds, 1.5f);
    EXPECT_EQ((*steps)[1].line, 3);
    EXPECT_FLOAT_EQ((*steps)[3].y2, 400);
    EXPECT_EQ((*steps)[4].name, "Chips");
    EXPECT_EQ((*steps)[5].name, "k");
}

// A label is the rest of the line, its inner spaces kept, up to a comment.
TEST(RunScriptTest, PressTakesTheRestOfTheLineAsItsLabel) {
    auto steps = ParseRunScript("press Continue\n\tpress  Put in  battery 1 \t# the first\r\n", "s.txt");
    ASSERT_TRUE(steps.ok()) << steps.error().ToString();
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].kind, RunStep::Kind::Press);
    EXPECT_EQ((*steps)[0].name, "Continue");
    // The extra space after the step's word, the blanks before the # and the carriage return are
    // not part of the label.
    EXPECT_EQ((*steps)[1].name, "Put in  battery 1");
    EXPECT_EQ((*steps)[1].line, 2);
}

// Frame-exact steps: a number of frames, and a touch held down that long.
TEST(RunScriptTest, FramesAndHoldsCountFramesExactly) {
    auto steps = ParseRunScript("frames 7\nhold 540 960 5\ntap 540 960\n", "s.txt");
    ASSERT_TRUE(steps.ok()) << steps.error().ToString();
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].kind, RunStep::Kind::Frames);
    EXPECT_EQ((*steps)[0].frames, 7);
    EXPECT_EQ((*steps)[1].kind, RunStep::Kind::Hold);
    EXPECT_EQ((*steps)[1].frames, 5);
    EXPECT_FLOAT_EQ((*steps)[1].y1, 960);

    GameOptions game;
    game.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
    game.memoryStore = true;
    auto host = GameHost::Start(game);
    ASSERT_TRUE(host.ok()) << host.error().ToString();
    // The difference is what gets compared, so it does not matter how many frames the clock had
    // counted when the host was started.
    const uint64_t start = (*host)->engine().clock().frame;
    HeadlessRunOptions run;
    run.steps = *steps;
    ASSERT_EQ(RunHeadless(**host, run), 0);
    // 7 frames, 5 held and the one it lifts in, a tap's down and up frames.
    EXPECT_EQ((*host)->engine().clock().frame - start, 7u + 6u + 2u);
}

TEST(RunScriptTest, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text is compared whole, so a change of wording or of a limit has to be made here too.
    // 1e40 is more than a float can hold and is refused like text that is no number, while -1 has
    // a message of its own. The limit on frames is the limit on seconds at 60 frames a second:
    // 86400 * 60 = 5184000.
    const Case cases[] = {
        {"wait", "s.txt: line 1: expected: wait SECONDS"},
        {"wait -1", "s.txt: line 1: seconds cannot be negative"},
        {"wait 1e40", "s.txt: line 1: '1e40' is not a number of seconds (0 to 86400)"},
        {"\n\ntap 1 x", "s.txt: line 3: 'x' is not a coordinate"},
        {"tap 1 nan", "s.txt: line 1: 'nan' is not a coordinate"},
        {"jump 1", "s.txt: line 1: unknown step 'jump' (wait, frames, tap, hold, tap-object, drag, drag-object, key, press)"},
        {"frames 0", "s.txt: line 1: '0' is not a number of frames (1 to 5184000)"},
        {"frames 2.5", "s.txt: line 1: '2.5' is not a number of frames (1 to 5184000)"},
        {"hold 1 2", "s.txt: line 1: expected: hold X Y FRAMES"},
        {"drag 1 2 3 4", "s.txt: line 1: expected: drag X1 Y1 X2 Y2 SECONDS"},
        {"key", "s.txt: line 1: expected: key K"},
        {"press   # nothing", "s.txt: line 1: expected: press LABEL"},
    };
    for (const Case& c : cases) {
        auto r = ParseRunScript(c.text, "s.txt");
        // Has to stop the test, because the next line asks the result for an error that a
        // successful parse does not have.
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().ToString(), c.error);
    }
}

}  // namespace
}  // namespace mw
