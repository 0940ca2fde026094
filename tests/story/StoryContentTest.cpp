// The real story in content/, played headless through the host with the
// walkthrough scripts of scripts/story/walkthrough/: every level won from a
// fresh store, every wrong choice lost, and the gang choice carried into the
// later levels' name tags and skins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "feedback/VibrationManager.h"
#include "frontends/host/GameHost.h"
#include "frontends/host/HeadlessRun.h"
#include "platform/content/JsonReader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"

namespace mw {
namespace {

std::string Walkthrough(const std::string& name) {
    std::ifstream in(std::string(MW_SOURCE_DIR) + "/scripts/story/walkthrough/" + name + ".txt");
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << name;
    return s.str();
}

// The script up to its n-th (from 1) pick of the first option, with the
// second option picked there instead, then taps through the lines after it.
std::string PickingTheOtherOption(const std::string& script, int n) {
    const std::string first = "tap-object Option0\n";
    size_t at = std::string::npos;
    for (int i = 0; i < n; ++i) {
        at = script.find(first, at == std::string::npos ? 0 : at + first.size());
        if (at == std::string::npos) return "";
    }
    std::string out = script.substr(0, at) + "tap-object Option1\n";
    for (int i = 0; i < 3; ++i) out += "wait 1.6\ntap 100 700\n";
    return out + "wait 4\n";
}

struct Trace {
    std::vector<Value> lines;
    int status = -1;

    std::vector<const Value*> Of(const std::string& kind) const {
        std::vector<const Value*> out;
        for (const Value& v : lines)
            if (v.Find("kind")->AsString() == kind) out.push_back(&v);
        return out;
    }
    std::vector<std::string> Strings(const std::string& kind, const std::string& key) const {
        std::vector<std::string> out;
        for (const Value* v : Of(kind))
            if (const Value* f = v->Find(key); f && f->IsString()) out.push_back(f->AsString());
        return out;
    }
    bool Has(const std::string& kind, const std::string& key, const std::string& value) const {
        for (const std::string& s : Strings(kind, key))
            if (s == value) return true;
        return false;
    }
    std::vector<double> Writes(const std::string& key) const {
        std::vector<double> out;
        for (const Value* v : Of("store"))
            if (v->Find("key")->AsString() == key) out.push_back(v->Find("value")->AsNumber());
        return out;
    }
    std::vector<int> Levels(const std::string& event) const {
        std::vector<int> out;
        for (const Value* v : Of("analytics"))
            if (v->Find("event")->AsString() == event) out.push_back(static_cast<int>(v->Find("level")->AsNumber()));
        return out;
    }
};

class StoryContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        VibrationManager::vibrationsEnabled = true;
        DialogueBoxUI::isTyping = false;
    }

    // Plays `script` on the saved progress of `temp`; `inspect` looks at the
    // scene once the run is over.
    template <typename Inspect>
    Trace Play(const std::string& script, float seconds, Inspect inspect) {
        Trace run;
        temp.Close();
        std::FILE* out = std::tmpfile();
        {
            RunTracer tracer(out, "");
            GameOptions game;
            game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
            game.storePath = temp.path();
            game.traceStore = true;
            auto host = GameHost::Start(game);
            EXPECT_TRUE(host.ok()) << (host.ok() ? "" : host.error().ToString());
            if (!host.ok()) return run;
            auto steps = ParseRunScript(script, "script");
            EXPECT_TRUE(steps.ok()) << (steps.ok() ? "" : steps.error().ToString());
            if (!steps.ok()) return run;
            HeadlessRunOptions options;
            options.steps = *steps;
            options.seconds = seconds;
            run.status = RunHeadless(**host, options);
            inspect((*host)->engine().scene());
        }
        std::rewind(out);
        char buf[8192];
        while (std::fgets(buf, sizeof buf, out)) {
            auto v = ParseJson(buf, "trace");
            if (v.ok()) run.lines.push_back(std::move(*v));
        }
        std::fclose(out);
        return run;
    }
    Trace Play(const std::string& script, float seconds) {
        return Play(script, seconds, [](Scene&) {});
    }
    // The progress a player has when `level` loads after winning the levels before it.
    void SavedAt(int level, std::vector<std::string> items, int alliance = -1) {
        temp.Reopen();
        temp.store().SetInt("CurrentLevel", level);
        for (const std::string& item : items) temp.store().SetInt("ITEM_" + item, 1);
        if (alliance >= 0) temp.store().SetInt("ALLIANCE", alliance);
    }

    test::TempStore temp;
};

TEST_F(StoryContentTest, TheWholeStoryIsWonFromAFreshStore) {
    Trace run = Play(Walkthrough("story"), 300);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> logs = run.Strings("log", "text");
    EXPECT_TRUE(std::none_of(logs.begin(), logs.end(), [](const std::string& t) { return t.rfind("script line", 0) == 0; }));
    // Every level in story order, then the next cycle starts over.
    std::vector<std::string> templates;
    for (const Value* v : run.Of("load"))
        if (v->Find("what")->AsString() == "level") templates.push_back(v->Find("template")->AsString());
    EXPECT_EQ(templates, (std::vector<std::string>{"level_01", "level_02", "level_03", "level_04", "level_05",
                                                   "level_06", "level_07", "level_08", "level_01"}));
    // Level 5 ends through its transition text, which reports no result.
    EXPECT_EQ(run.Levels("level_complete"), (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
    EXPECT_TRUE(run.Levels("level_fail").empty());
    EXPECT_EQ(run.Writes("CurrentLevel").back(), 8);
    // Two hub visits a cycle, one of each phase.
    EXPECT_EQ(run.Strings("load", "what"), (std::vector<std::string>{"level", "level", "hub", "level", "level", "level",
                                                                      "level", "hub", "level", "level", "level"}));
    EXPECT_EQ(run.Writes("PDPhase"), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_TRUE(run.Has("line", "text", "The Mime? He'd never talk. Out."));
    EXPECT_TRUE(run.Has("line", "text", "Also: who stole my trousers?!"));
    // Money: the wallet's bills, the rewards and the bills paid along the way.
    EXPECT_EQ(run.Writes("RegularCurrency").back(), 150 - 20 + 30 + 100 - 50 + 500 + 1000);
    EXPECT_EQ(run.Writes("ALLIANCE"), (std::vector<double>{1}));
    // Every minigame and interactable reported its decision.
    for (const char* name : {"001_1_WalletMinigame", "003_2_DoorLockMinigame", "004_1_PantsMinigame", "006_1_BoneKeyMinigame",
                             "006_2_Rat", "007_2_TaserMinigame", "005_1_Chips", "005_2_Battery", "003_3_Tee"})
        EXPECT_TRUE(run.Has("analytics", "name", name)) << name;
    // The taser went back to the inventory once before it was charged.
    EXPECT_TRUE(run.Has("log", "text", "Hey"));
    // A new cycle starts with an empty inventory.
    const std::vector<double> dove = run.Writes("ITEM_Dove");
    ASSERT_FALSE(dove.empty());
    EXPECT_EQ(dove.back(), 0);
}

struct WrongTurn {
    const char* name;
    int level;
    std::vector<std::string> items;
    int pick;  // which pick of the first option becomes the second
    const char* line;
};

class StoryWrongTurnTest : public StoryContentTest, public ::testing::WithParamInterface<WrongTurn> {};

TEST_P(StoryWrongTurnTest, LosesTheLevelAndRetriesIt) {
    const WrongTurn& c = GetParam();
    SavedAt(c.level, c.items, 1);
    char file[24];
    std::snprintf(file, sizeof file, "level_%02d", c.level + 1);
    std::string script = PickingTheOtherOption(Walkthrough(file), c.pick);
    ASSERT_FALSE(script.empty());
    script += "tap-object Next\nwait 2\n";
    Trace run = Play(script, 200);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.Has("line", "text", c.line));
    EXPECT_EQ(run.Levels("level_fail"), (std::vector<int>{c.level}));
    EXPECT_TRUE(run.Has("haptic", "type", "Failure"));
    // TRY AGAIN brings the same level back.
    auto loads = run.Strings("load", "template");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0], loads[1]);
    EXPECT_EQ(loads[1], file);
}

INSTANTIATE_TEST_SUITE_P(
    Story, StoryWrongTurnTest,
    ::testing::Values(WrongTurn{"SleepingIn", 0, {}, 1, "...Three weeks later."},
                      WrongTurn{"RunningFromGus", 1, {"Wallet"}, 1, "Legs... too weak... from hunger..."},
                      WrongTurn{"TheHeavyTv", 3, {"Chips", "Dove"}, 1, "Police! A hobo took my TV!"},
                      WrongTurn{"TheCuckooClock", 5, {"Chips", "Dove"}, 1, "Alarm clock. Cops are coming."},
                      WrongTurn{"AskingNicely", 6, {"Battery", "Dove"}, 1, "They said no. And took my soup."},
                      WrongTurn{"TheJoyBuzzer", 7, {"Battery", "Dove"}, 2, "Joy buzzer! Gets them every time."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryContentTest, BatteriesTakenBeforeTheChipsLoseTheHeist) {
    SavedAt(5, {"Chips", "Dove"});
    std::string script = Walkthrough("level_06");
    // The guard warns once; the second early tap loses.
    script = script.substr(0, script.find("wait 0.8\ndrag")) +
             "wait 0.8\ntap-object Battery1\nwait 1.0\ntap-object Battery1\nwait 1.6\ntap 100 700\nwait 4\n";
    Trace run = Play(script, 60);
    EXPECT_TRUE(run.Has("line", "text", "Hands off my batteries, thief!"));
    EXPECT_EQ(run.Levels("level_fail"), (std::vector<int>{5}));
}

// The gang picked in the alley names the boss and dresses him from then on.
TEST_F(StoryContentTest, TheGangChoiceChangesTheBossNameTagAndSkin) {
    for (int alliance : {0, 1}) {
        SCOPED_TRACE(alliance);
        SavedAt(3, {"Chips", "Dove"}, alliance);
        bool skin0 = false, skin1 = false;
        Trace run = Play("wait 1.2\n", 1.2f, [&](Scene& scene) {
            for (size_t i = 0; i < scene.rootCount(); ++i)
                if (GameObject* boss = scene.root(i)->name == "Levels" ? scene.root(i)->Find("level_04/Cast/Leader/Body") : nullptr)
                    if (GameObject* t0 = boss->Find("Skin0/torso"), *t1 = boss->Find("Skin1/torso"); t0 && t1) {
                        skin0 = t0->activeInHierarchy();
                        skin1 = t1->activeInHierarchy();
                    }
        });
        EXPECT_TRUE(run.Has("line", "speaker", alliance == 1 ? "Snyder" : "Tsunami"));
        EXPECT_EQ(skin0, alliance == 0);
        EXPECT_EQ(skin1, alliance == 1);
    }
}

}  // namespace
}  // namespace mw
