// What the player hears, read from the trace of headless runs of the real
// story (the walkthrough scripts): music under each level and the hub,
// silenced for the result; a blip as each line appears; the tap that moves
// on, the option picked, the jingle and the result's button.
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

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct Heard {
    int frame;
    std::string name;
    std::string channel;
    bool operator==(const Heard&) const = default;
};

struct Played {
    std::vector<Value> lines;
    int status = -1;

    std::vector<Heard> Sounds() const {
        std::vector<Heard> out;
        for (const Value& v : lines)
            if (v.Find("kind")->AsString() == "sound")
                out.push_back({static_cast<int>(v.Find("frame")->AsNumber()), v.Find("name")->AsString(),
                               v.Find("channel")->AsString()});
        return out;
    }
    std::vector<std::string> Names(const std::string& channel) const {
        std::vector<std::string> out;
        for (const Heard& h : Sounds())
            if (h.channel == channel) out.push_back(h.name);
        return out;
    }
    // The frames of trace lines of `kind` (with `key` equal to `value` when given).
    std::vector<int> Frames(const std::string& kind, const std::string& key = "", const std::string& value = "") const {
        std::vector<int> out;
        for (const Value& v : lines) {
            if (v.Find("kind")->AsString() != kind) continue;
            if (!key.empty()) {
                const Value* f = v.Find(key);
                if (!f || !f->IsString() || f->AsString() != value) continue;
            }
            out.push_back(static_cast<int>(v.Find("frame")->AsNumber()));
        }
        return out;
    }
};

class StorySoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        VibrationManager::vibrationsEnabled = true;
        DialogueBoxUI::isTyping = false;
    }

    Played Play(const std::string& script, float seconds) {
        Played run;
        test::TempStore temp;  // a fresh store each run
        temp.Close();
        std::FILE* out = std::tmpfile();
        {
            RunTracer tracer(out, "");
            GameOptions game;
            game.contentDir = std::string(MW_SOURCE_DIR) + "/content";
            game.storePath = temp.path();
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
};

TEST_F(StorySoundTest, TheFirstLevelSoundsAsItPlaysAndTheSameEachTime) {
    const std::string script = Walkthrough("level_01");
    Played run = Play(script, 60);
    ASSERT_EQ(run.status, 0);
    const std::vector<Heard> sounds = run.Sounds();
    ASSERT_FALSE(sounds.empty());

    // The level's music from its start, stopped for the result.
    EXPECT_EQ(sounds[0], (Heard{sounds[0].frame, "music/comic", "music"}));
    const std::vector<int> balloons = run.Frames("balloon");
    ASSERT_FALSE(balloons.empty());
    EXPECT_LE(sounds[0].frame, balloons[0]);
    const std::vector<std::string> music = run.Names("music");
    ASSERT_GE(music.size(), 2u);
    EXPECT_EQ(music[0], "music/comic");
    EXPECT_EQ(music[1], "off");

    // One blip as each line appears (the frame it shows), never one per letter.
    std::vector<int> blips, taps;
    std::map<std::string, int> effectFrame;
    for (const Heard& h : sounds) {
        if (h.name == "sfx/line") blips.push_back(h.frame);
        else if (h.name == "sfx/tap") taps.push_back(h.frame);
        else if (!effectFrame.count(h.name)) effectFrame[h.name] = h.frame;
    }
    ASSERT_EQ(blips.size(), balloons.size());
    for (size_t i = 0; i < balloons.size(); ++i) EXPECT_EQ(blips[i], balloons[i] + 1) << i;
    // Every tap of the walkthrough on the story moves it on, and only those sound so.
    EXPECT_EQ(static_cast<int>(taps.size()), Count(script, "tap 100 700"));

    // The pick, then the jingle with the result over the silenced music, then NEXT.
    const std::vector<int> options = run.Frames("options");
    const std::vector<int> result = run.Frames("result");
    ASSERT_EQ(options.size(), 1u);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_TRUE(effectFrame.count("sfx/option"));
    ASSERT_TRUE(effectFrame.count("sfx/win"));
    ASSERT_TRUE(effectFrame.count("sfx/press"));
    EXPECT_FALSE(effectFrame.count("sfx/lose"));
    EXPECT_GT(effectFrame["sfx/option"], options[0]);
    EXPECT_LT(effectFrame["sfx/option"], run.Frames("line", "text", "Time to get rich. Or fed.")[0]);
    int off = 0;
    for (const Heard& h : sounds)
        if (h.channel == "music" && h.name == "off") off = h.frame;
    EXPECT_LT(off, effectFrame["sfx/win"]);
    EXPECT_EQ(effectFrame["sfx/win"], result[0]);
    EXPECT_GT(effectFrame["sfx/press"], effectFrame["sfx/win"]);

    // Deterministic: the same sounds on the same frames.
    Played again = Play(script, 60);
    EXPECT_EQ(again.Sounds(), sounds);
}

TEST_F(StorySoundTest, ALostLevelSoundsItsJingleAndTryAgainBringsItsMusicBack) {
    const std::string walk = Walkthrough("level_01");
    const size_t pick = walk.find("tap-object Option0");
    ASSERT_NE(pick, std::string::npos);
    Played run = Play(walk.substr(0, pick) +
                          "tap-object Option1\nwait 1.6\ntap 100 700\nwait 1.6\ntap 100 700\nwait 3\n"
                          "tap-object Next\nwait 3\n",
                      60);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> effects = run.Names("effect");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sfx/lose"), 1);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sfx/win"), 0);
    EXPECT_EQ(run.Names("music"), (std::vector<std::string>{"music/comic", "off", "music/comic"}));
}

TEST_F(StorySoundTest, EachLevelAndTheHubHaveTheirMusicAndEveryResultSilencesIt) {
    Played run = Play(Walkthrough("story"), 300);
    ASSERT_EQ(run.status, 0);
    // Each level's own piece and the hub's, with the silence of each level's end between them.
    EXPECT_EQ(run.Names("music"),
              (std::vector<std::string>{"music/comic", "off",                   // level 1 and its result
                                        "music/comic", "off", "music/station",  // level 2, then the hub
                                        "music/alley", "off",                   // level 3
                                        "music/heist", "off",                   // level 4
                                        "music/comic", "off",                   // level 5, ended by its transition text
                                        "music/heist", "off", "music/station",  // level 6, the hub
                                        "music/alley", "off",                   // level 7
                                        "music/dungeon", "off",                 // level 8, the end
                                        "music/comic"}));                       // and level 1 again
    // A jingle for every result shown, all of them won.
    const std::vector<std::string> effects = run.Names("effect");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sfx/win"), static_cast<long>(run.Frames("result").size()));
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sfx/lose"), 0);
}

}  // namespace
}  // namespace mw
