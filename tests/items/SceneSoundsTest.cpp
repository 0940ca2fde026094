// The scene's own sounds in the real story: what a pickup, a drop, a tapped
// object and each minigame's actions play, read from the `sound` lines of the
// run's trace while the walkthrough scripts play the levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontends/host/HeadlessRun.h"
#include "platform/camera/Screen.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"
#include "platform/content/JsonReader.h"
#include "platform/services/MemoryEventLog.h"
#include "tests/feedback/RealGame.h"

namespace mw::test {
namespace {

using Ids = std::vector<std::string>;

// The effects of content/sounds/scene.json; the story's own (typing, the
// result) are left out so that the lists below read as the scene's.
const Ids kSceneSounds = {"sfx/pickup",     "sfx/drop_right",   "sfx/drop_wrong",    "sfx/tap_object", "sfx/keypad_key",
                          "sfx/keypad_wrong", "sfx/keypad_open", "sfx/bone_knock", "sfx/bone_snap",  "sfx/pants_pull",
                          "sfx/battery_click", "sfx/taser_zap",  "sfx/bill_slide",  "sfx/minigame_done"};

class SceneSoundsTest : public ::testing::Test {
protected:
    SceneSoundsTest() : out_(std::tmpfile()), tracer_(std::make_unique<RunTracer>(out_, events_)) {}
    ~SceneSoundsTest() override {
        tracer_.reset();
        std::fclose(out_);
    }

    // Scene effects traced since the last call, by id.
    Ids Heard() {
        Ids out;
        std::fflush(out_);
        std::fseek(out_, read_, SEEK_SET);
        char line[8192];
        while (std::fgets(line, sizeof line, out_)) {
            auto v = ParseJson(line, "trace");
            if (!v.ok() || v->Find("kind")->AsString() != "sound" || v->Find("channel")->AsString() != "effect")
                continue;
            const std::string& name = v->Find("name")->AsString();
            if (std::find(kSceneSounds.begin(), kSceneSounds.end(), name) != kSceneSounds.end()) out.push_back(name);
        }
        read_ = std::ftell(out_);
        std::fseek(out_, 0, SEEK_END);
        return out;
    }

    // A run-script point (reference pixels from the top left) over the named object.
    static std::string PointOver(RealGame& game, const std::string& name) {
        Vec2 screen;
        EXPECT_TRUE(ObjectScreenCentre(game.scene(), name, screen)) << name;
        const float x = screen.x * Screen::kReferenceWidth / static_cast<float>(Screen::width());
        const float y =
            Screen::kReferenceHeight - screen.y * Screen::kReferenceHeight / static_cast<float>(Screen::height());
        return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    }

private:
    std::FILE* out_;
    MemoryEventLog events_;
    std::unique_ptr<RunTracer> tracer_;
    long read_ = 0;
};


struct LevelSounds {
    int level;  // from 0
    std::vector<std::string> items;
    Ids heard;
};

class SceneSoundsLevelTest : public SceneSoundsTest, public ::testing::WithParamInterface<LevelSounds> {};

TEST_P(SceneSoundsLevelTest, TheWalkthroughHearsEachActionOnce) {
    const LevelSounds& c = GetParam();
    RealGame game(SavedAt(c.level, c.items, 1));
    ASSERT_TRUE(game.ok());
    char name[24];
    std::snprintf(name, sizeof name, "level_%02d", c.level + 1);
    ASSERT_TRUE(game.Play(Walkthrough(name)));
    EXPECT_EQ(Heard(), c.heard);
}

const std::vector<LevelSounds> kLevels = {
    {0, {}, {"sfx/tap_object", "sfx/pickup", "sfx/tap_object"}},
    {1,
     {"Wallet"},
     {"sfx/drop_right", "sfx/bill_slide", "sfx/bill_slide", "sfx/bill_slide", "sfx/minigame_done", "sfx/pickup"}},
    {2, {"Chips"}, {"sfx/pickup"}},
    {3,
     {"Chips", "Dove"},
     {"sfx/tap_object", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key",
      "sfx/keypad_open", "sfx/pickup", "sfx/drop_right"}},
    {4, {"Chips", "Dove"}, {"sfx/pants_pull", "sfx/minigame_done"}},
    // The chips, two batteries and the taser taken; the taser, then each battery given.
    {5,
     {"Chips", "Dove"},
     {"sfx/drop_right", "sfx/pickup", "sfx/pickup", "sfx/pickup", "sfx/drop_right", "sfx/drop_right",
      "sfx/drop_right"}},
    // Three taps a bone piece, the last one breaking it; then the rat, twice.
    {6,
     {"Battery", "Dove"},
     {"sfx/bone_knock", "sfx/bone_knock", "sfx/bone_snap", "sfx/bone_knock", "sfx/bone_knock", "sfx/bone_snap",
      "sfx/bone_knock", "sfx/bone_knock", "sfx/bone_snap", "sfx/minigame_done", "sfx/tap_object", "sfx/tap_object"}},
    // The dove given back to its slot, two batteries and the lid, then the loaded taser.
    {7,
     {"Battery", "Dove"},
     {"sfx/drop_right", "sfx/battery_click", "sfx/battery_click", "sfx/battery_click", "sfx/taser_zap",
      "sfx/minigame_done"}},
};

INSTANTIATE_TEST_SUITE_P(Story, SceneSoundsLevelTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level + 1); });

// The keypad's refusals and a drop on the wrong person, in level 4: an unlock
// with digits missing only clicks, a wrong code buzzes, and the tee held out
// to Sir Reginald is "Not useful right now" before the hero takes it.
TEST_F(SceneSoundsTest, WrongCodesAndWrongDropsSoundApartFromRightOnes) {
    RealGame game(SavedAt(3, {"Chips", "Dove"}, 1));
    ASSERT_TRUE(game.ok());
    const std::string walkthrough = Walkthrough("level_04");
    ASSERT_TRUE(game.Play(Before(walkthrough, "tap-object K1")));
    EXPECT_EQ(Heard(), (Ids{"sfx/tap_object"}));

    ASSERT_TRUE(game.Play("tap-object K1\nwait 0.2\ntap-object Unlock\nwait 1\n"));
    EXPECT_EQ(Heard(), (Ids{"sfx/keypad_key", "sfx/keypad_key"}));
    ASSERT_TRUE(game.Play("tap-object K2\nwait 0.2\ntap-object K3\nwait 0.2\ntap-object K3\nwait 0.2\n"
                          "tap-object Unlock\nwait 5\ntap-object Door\nwait 0.8\n"));
    EXPECT_EQ(Heard(), (Ids{"sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_wrong",
                            "sfx/tap_object"}));

    // The rest of the walkthrough, the tee first dragged to Sir Reginald.
    const std::string rest = walkthrough.substr(Before(walkthrough, "tap-object K1").size());
    const std::string drag = "drag 105 1830 300 1280 0.6";
    const std::string toTee = Before(rest, drag);
    ASSERT_TRUE(game.Play(toTee));
    EXPECT_EQ(Heard(), (Ids{"sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key", "sfx/keypad_key",
                            "sfx/keypad_open", "sfx/pickup"}));
    ASSERT_TRUE(game.Play("drag 105 1830 " + PointOver(game, "Reginald") + " 0.6\nwait 1.5\n"));
    EXPECT_EQ(Heard(), (Ids{"sfx/drop_wrong"}));
    ASSERT_TRUE(game.Play(rest.substr(toTee.size())));
    EXPECT_EQ(Heard(), (Ids{"sfx/drop_right"}));
}

// The real content with one script written otherwise.
class ScriptChanged final : public FileSource {
public:
    ScriptChanged(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}
    Result<std::string> Read(const std::string& path) const override {
        return path == path_ ? Result<std::string>(text_) : disk_.Read(path);
    }
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override {
        return disk_.List(dir, suffix);
    }
    bool Exists(const std::string& path) const override { return disk_.Exists(path); }
    bool Inside(const std::string& root, const std::string& path) const override { return disk_.Inside(root, path); }

private:
    DiskFiles disk_;
    std::string path_, text_;
};

// A pickup line's sound is checked where the script names it.
TEST(SceneSoundsScriptTest, APickupsSoundIsRefusedAtItsPlaceInTheScript) {
    const std::string root = std::string(MW_SOURCE_DIR) + "/content";
    const std::string path = root + "/scripts/level_04.story";
    auto text = DiskFiles().Read(path);
    ASSERT_TRUE(text.ok());
    const std::string line = "pickup Tee item/tee at 0.5 -0.2 in Line sound sfx/pickup\n";
    const size_t at = text->find(line);
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* written;
        const char* error;
    } cases[] = {
        {"sound sfx/pikup", "scripts/level_04.story: 15:47: no record 'sfx/pikup'"},
        {"sound", "scripts/level_04.story: 15:41: name the effect after sound: sound sfx/NAME"},
        {"sound music/comic", "scripts/level_04.story: 15:47: record 'music/comic' is not a SoundEffect"},
    };
    for (const auto& c : cases) {
        std::string changed = *text;
        changed.replace(at, line.size(), "pickup Tee item/tee at 0.5 -0.2 in Line " + std::string(c.written) + "\n");
        auto loaded = Content::Load(ScriptChanged(path, changed), root);
        ASSERT_FALSE(loaded.ok()) << c.written;
        EXPECT_NE(loaded.error().ToString().find(c.error), std::string::npos) << loaded.error().ToString();
    }
}

}  // namespace
}  // namespace mw::test
