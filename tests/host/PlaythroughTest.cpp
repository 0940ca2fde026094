#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "platform/content/JsonReader.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

namespace mw {
namespace {

// Taps through the first level's three lines to its decision.
const char* kToTheDecision = R"(
wait 0.5
tap 540 960
wait 1.0
tap 540 960
wait 0.3
tap 540 960
wait 1.0
tap 540 960
wait 0.3
tap 540 960
wait 1.0
tap 540 960
wait 1.0
)";

struct PlayTrace {
    std::vector<Value> trace;
    int status = -1;

    std::vector<const Value*> Of(const std::string& kind) const {
        std::vector<const Value*> out;
        for (const Value& v : trace)
            if (v.Find("kind")->AsString() == kind) out.push_back(&v);
        return out;
    }
    bool Has(const std::string& kind, const std::string& key, const std::string& value) const {
        for (const Value* v : Of(kind))
            if (const Value* f = v->Find(key); f && f->IsString() && f->AsString() == value) return true;
        return false;
    }
    // The last value the game stored under `key`, or -999.
    double Stored(const std::string& key) const {
        double last = -999;
        for (const Value* v : Of("store"))
            if (v->Find("key")->AsString() == key) last = v->Find("value")->AsNumber();
        return last;
    }
};

PlayTrace Play(const std::string& storePath, const std::string& script, float seconds) {
    PlayTrace run;
    std::FILE* out = std::tmpfile();
    {
        RunTracer tracer(out, "");
        GameOptions game;
        // The small two-level story these expectations were written for.
        game.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
        game.storePath = storePath;
        game.traceStore = true;
        auto host = GameHost::Start(game);
        EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
        if (!host.ok()) return run;
        auto steps = ParseRunScript(script, "script");
        EXPECT_TRUE(steps.ok());
        HeadlessRunOptions options;
        options.steps = *steps;
        options.seconds = seconds;
        run.status = RunHeadless(**host, options);
    }
    std::rewind(out);
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out)) {
        auto v = ParseJson(buf, "trace");
        EXPECT_TRUE(v.ok()) << buf;
        if (v.ok()) run.trace.push_back(std::move(*v));
    }
    std::fclose(out);
    return run;
}

class PlaythroughTest : public ::testing::Test {
protected:
    // As at every start of the game, whatever other suites left behind.
    void SetUp() override {
        VibrationManager::vibrationsEnabled = true;
        DialogueBoxUI::isTyping = false;
    }
    test::TempStore temp;  // a real file, reopened by each run
    std::string store() {
        temp.Close();
        return temp.path();
    }
};

TEST_F(PlaythroughTest, WinningTheFirstLevelLeadsThroughTheHubToTheNext) {
    std::string script = std::string(kToTheDecision) +
                         "tap-object Option0\nwait 1.2\ntap 540 960\nwait 3\ntap-object Next\nwait 9\n"
                         "tap 540 960\nwait 1.5\ntap 540 960\nwait 6\n";
    PlayTrace run = Play(store(), script, 26);
    EXPECT_EQ(run.status, 0);
    auto starts = run.Of("analytics");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0]->Find("event")->AsString(), "level_start");
    EXPECT_TRUE(run.Has("line", "text", "Another day, another empty pocket."));
    EXPECT_TRUE(run.Has("line", "speaker", "Big Lou"));  // before the gang is chosen
    EXPECT_TRUE(run.Has("analytics", "name", "000_1_Take the job"));
    EXPECT_EQ(run.Stored("RegularCurrency"), 50);
    EXPECT_EQ(run.Stored("ALLIANCE"), 1);
    EXPECT_TRUE(run.Has("line", "speaker", "Snyder"));  // the gang leader's tag from then on
    EXPECT_TRUE(run.Has("analytics", "event", "level_complete"));
    EXPECT_TRUE(run.Has("load", "what", "hub"));
    EXPECT_TRUE(run.Has("line", "speaker", "Chief Doyle"));
    // The hub sends the player on with level and phase advanced.
    EXPECT_EQ(run.Stored("CurrentLevel"), 1);
    EXPECT_EQ(run.Stored("PDPhase"), 1);
    EXPECT_TRUE(run.Has("load", "template", "level_02"));
    // Level 2 ends through its transition text into the next level.
    EXPECT_EQ(run.Stored("CurrentLevel"), 1);

    // What the player sees is in the trace too: each balloon's tag, colour
    // and line, when a line is all shown, the fades, the badge, the result
    // in words and the money counter's amount as it settles.
    EXPECT_TRUE(run.Has("balloon", "text", "Another day, another empty pocket."));
    EXPECT_TRUE(run.Has("balloon", "tag", "Big Lou"));
    EXPECT_FALSE(run.Of("balloon").empty() || run.Of("balloon")[0]->Find("color")->AsString().empty());
    EXPECT_TRUE(run.Has("line_shown", "text", "Another day, another empty pocket."));
    EXPECT_FALSE(run.Of("fade").empty());
    EXPECT_TRUE(run.Has("badge", "text", "LVL 1"));
    EXPECT_FALSE(run.Of("result").empty());
    EXPECT_EQ(run.Of("result")[0]->Find("text")->AsString().rfind("You won.", 0), 0u);
    EXPECT_FALSE(run.Of("money").empty());
}

TEST_F(PlaythroughTest, ALostLevelIsRetriedWithTheSameTemplate) {
    std::string script = std::string(kToTheDecision) +
                         "tap-object Option1\nwait 1.3\ntap 540 960\nwait 1.3\ntap 540 960\nwait 3\ntap-object Next\nwait 3\n";
    PlayTrace run = Play(store(), script, 20);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.Has("analytics", "event", "level_fail"));
    EXPECT_TRUE(run.Has("haptic", "type", "Failure"));
    auto loads = run.Of("load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1]->Find("template")->AsString(), "level_01");
    EXPECT_EQ(run.Stored("CurrentLevel"), 0);
    EXPECT_EQ(run.Stored("ALLIANCE"), -999);  // the wrong choice saves no flag
}

TEST_F(PlaythroughTest, ProgressSurvivesARestartAndTheTransitionTextLoadsTheNextLevel) {
    // Start at level 2's template (saved level 1), as after the hub.
    temp.store().SetInt("CurrentLevel", 1);
    std::string script =
        "wait 1.6\ntap 540 960\nwait 1.2\ntap 540 960\nwait 1\n"
        "tap-object Option0\nwait 1.2\ntap 540 960\nwait 6\n";
    PlayTrace run = Play(store(), script, 16);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.Has("load", "template", "level_02"));
    EXPECT_EQ(run.Stored("CurrentLevel"), 2);
    auto loads = run.Of("load");
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads.back()->Find("template")->AsString(), "level_01");
    EXPECT_EQ(loads.back()->Find("level")->AsNumber(), 2);
}

}  // namespace
}  // namespace mw
