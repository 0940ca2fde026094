#include <gtest/gtest.h>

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
    EXPECT_EQ((*steps)[1].name, "Put in  battery 1");
    EXPECT_EQ((*steps)[1].line, 2);
}

TEST(RunScriptTest, BadLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait", "s.txt: line 1: expected: wait SECONDS"},
        {"wait -1", "s.txt: line 1: seconds cannot be negative"},
        {"wait 1e40", "s.txt: line 1: '1e40' is not a number of seconds (0 to 86400)"},
        {"\n\ntap 1 x", "s.txt: line 3: 'x' is not a coordinate"},
        {"tap 1 nan", "s.txt: line 1: 'nan' is not a coordinate"},
        {"jump 1", "s.txt: line 1: unknown step 'jump' (wait, tap, tap-object, drag, drag-object, key, press)"},
        {"drag 1 2 3 4", "s.txt: line 1: expected: drag X1 Y1 X2 Y2 SECONDS"},
        {"key", "s.txt: line 1: expected: key K"},
        {"press   # nothing", "s.txt: line 1: expected: press LABEL"},
    };
    for (const Case& c : cases) {
        auto r = ParseRunScript(c.text, "s.txt");
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().ToString(), c.error);
    }
}

}  // namespace
}  // namespace mw
