// The pull pants minigame in a level brought in by the real level loader and
// content loader: the level's timeline switches the trousers on and waits;
// scripted touches grab and drag them. Frames of an eighth of a second; the
// camera shows 10 units of height, so world y lands on screen y 960 + 192 y.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/pullpants/PullPantsMinigame.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"

namespace mw::test {
namespace {

// The timeline switches minigame 0 on and waits; once released it switches
// the minigames off again.
const char* kRecords = R"({"records": [
  {"type": "AnimationClip", "id": "clip/pants", "length": 2, "events": [
    {"time": 0, "function": "StartLevel"},
    {"time": 0.1, "function": "ActivateMinigame", "int": 0},
    {"time": 0.1, "function": "WaitForInputEvent"},
    {"time": 0.5, "function": "DeactivateMinigames"}]},
  {"type": "AnimatorController", "id": "ctl/level",
   "parameters": [{"name": "Option", "kind": "int"}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Play", "clip": "clip/pants"}]}]},
  {"type": "AnimatorController", "id": "ctl/pants", "parameters": [{"name": "Deactivated", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "ScriptableLevel", "id": "beat/root"}]})";

// Trousers at y 3 (screen 1536), goal at y -2: 5 units down; the win line
// (0.3) lies at y -0.5 (screen 864).
const char* kLevel = R"({"template": "pantsLevel", "root": {"name": "PantsLevel",
  "components": [{"type": "Animator", "controller": "ctl/level"},
                 {"type": "Level", "anmtr": ".", "rootScriptableLevel": "beat/root", "minigameHub": "Minigames"}],
  "children": [
    {"name": "Minigames", "components": [{"type": "MinigameHub", "elements": ["Minigames/Pants"]}],
     "children": [
      {"name": "Pants", "active": false, "position": [0, 3, 0],
       "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "Animator", "controller": "ctl/pants"},
                      {"type": "PullPantsMinigame", "goalPants": "Minigames/Goal", "anmtr": "Minigames/Pants"}]},
      {"name": "Goal", "position": [0, -2, 0]}]}]}})";

const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["pantsLevel"]}]}]}})";

constexpr int kX = 540;
constexpr int kStartY = 1536;  // the trousers' reference point at the start

int ScreenY(float worldY) { return static_cast<int>(960 + 192 * worldY); }

class PantsGame {
public:
    PantsGame() : engine(EngineConfig{.frameTime = 0.125f, .fixedDeltaTime = 0.125f, .maxFrameTime = 1}) {
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        SaveManager::SaveCurrentLevel(5);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/level.json", kLevel);
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        engine.Step();  // the level loads; its timeline opens the minigame and waits
        level = LevelManager::instance->currentLevel.get();
        EXPECT_NE(level, nullptr);
        pantsObject = level ? level->gameObject().Find("Minigames/Pants") : nullptr;
        pants = pantsObject ? pantsObject->GetComponent<PullPantsMinigame>() : nullptr;
    }
    ~PantsGame() {
        EventLog::Set(nullptr);
        Level::instance = nullptr;
        LevelManager::instance = nullptr;
    }

    // Runs until the trousers take presses: 0.6 s after they were switched on.
    void WaitUntilGrabbable() {
        ASSERT_TRUE(engine.RunUntil([&] { return collider()->enabled(); }, 10));
    }
    // Plays the script from the next frame on, for `frames` frames (the
    // script goes on with later frames).
    void Play(const std::string& script, int frames) {
        auto s = ParseInputScript(script);
        ASSERT_TRUE(s.ok()) << s.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(*s));
        engine.RunFrames(frames);
    }
    // Press at `fromY`, drag to `toY` and hold a frame there, then lift there.
    void DragAndRelease(int fromY, int toY) {
        Play("@1 down 0 " + std::to_string(kX) + " " + std::to_string(fromY) + "\n" +
                 "@2 move 0 " + std::to_string(kX) + " " + std::to_string(toY) + "\n" +
                 "@3 up 0 " + std::to_string(kX) + " " + std::to_string(toY) + "\n",
             3);
    }

    BoxCollider2D* collider() const { return pantsObject->GetComponent<BoxCollider2D>(); }
    bool deactivated() const { return pantsObject->GetComponent<Animator>()->GetBool("Deactivated"); }
    Vec3 position() const { return pantsObject->transform().position(); }
    Vec3 scale() const { return pantsObject->transform().localScale; }
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> out;
        for (const std::string& l : events.lines())
            if (l.find("\"kind\":\"custom\"") != std::string::npos) out.push_back(l);
        return out;
    }

    TempStore temp;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    Level* level = nullptr;
    GameObject* pantsObject = nullptr;
    PullPantsMinigame* pants = nullptr;
};

void ExpectVec(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(PullPantsTest, DragPastTheWinLineReleasesTheWaitingLevelWithItsEvent) {
    PantsGame g;
    ASSERT_NE(g.pants, nullptr);
    ASSERT_TRUE(g.pantsObject->activeInHierarchy());
    ASSERT_TRUE(g.level->paused);
    EXPECT_FLOAT_EQ(g.pants->difference(), 5);
    g.WaitUntilGrabbable();

    // Down to y -1 (a fraction of 0.2): held at the win line, squashed and widened.
    g.Play("@1 down 0 540 1536\n@2 move 0 540 768\n@4 up 0 540 768\n", 3);
    EXPECT_TRUE(g.deactivated());
    ExpectVec(g.position(), {0, -0.5f, 0});
    ExpectVec(g.scale(), {1.24f, 0.3f, 1});
    EXPECT_TRUE(g.level->paused);
    EXPECT_TRUE(g.CustomEvents().empty());

    g.engine.Step();
    EXPECT_FALSE(g.level->paused);
    EXPECT_EQ(g.level->noGivenItems, 1);
    ASSERT_EQ(g.CustomEvents().size(), 1u);
    EXPECT_NE(g.CustomEvents()[0].find("\"name\":\"005_1_PantsMinigame\""), std::string::npos) << g.CustomEvents()[0];
    EXPECT_TRUE(g.deactivated());  // a win does not reset it

    // The timeline goes on and switches the minigame off.
    ASSERT_TRUE(g.engine.RunUntil([&] { return !g.pantsObject->activeInHierarchy(); }, 10));
    EXPECT_EQ(g.level->anmtr->speed, 1);
}

TEST(PullPantsTest, ReleaseAboveTheWinLineLeavesTheTrousersToBeGrabbedAgain) {
    PantsGame g;
    ASSERT_NE(g.pants, nullptr);
    g.WaitUntilGrabbable();

    // A tap without movement: back to not deactivated, nothing moved.
    g.Play("@1 tap 540 1536\n", 2);
    EXPECT_FALSE(g.deactivated());
    ExpectVec(g.position(), {0, 3, 0});
    ExpectVec(g.scale(), {1, 1, 1});

    // Let go at y 1 (a fraction of 0.6): the trousers stay squashed where they are.
    g.DragAndRelease(kStartY, ScreenY(1));
    ExpectVec(g.position(), {0, 1, 0});
    ExpectVec(g.scale(), {1.12f, 0.6f, 1});
    EXPECT_TRUE(g.deactivated());
    EXPECT_TRUE(g.level->paused);
    EXPECT_EQ(g.level->noGivenItems, 0);
    EXPECT_TRUE(g.CustomEvents().empty());
    g.engine.RunFrames(4);
    ExpectVec(g.position(), {0, 1, 0});

    // Grabbed again a quarter unit above their point: the offset is measured
    // from where they are now, so they do not jump on the press.
    g.Play("@1 down 0 540 1200\n@2 move 0 540 1200\n@3 move 0 540 768\n@4 up 0 540 768\n", 2);
    EXPECT_FLOAT_EQ(g.pants->clickDifference(), 0.25f);
    ExpectVec(g.position(), {0, 1, 0});
    g.engine.RunFrames(2);
    EXPECT_FALSE(g.level->paused);
    EXPECT_EQ(g.level->noGivenItems, 1);
    EXPECT_EQ(g.CustomEvents().size(), 1u);
}

TEST(PullPantsTest, PressesInTheFirstSixTenthsOfASecondDoNothing) {
    PantsGame g;
    ASSERT_NE(g.pants, nullptr);
    EXPECT_FALSE(g.collider()->enabled());

    // Pressed while the collider is off and dragged past the win line after it came on.
    g.Play("@1 drag 540 1536 540 768 8\n", 10);
    EXPECT_TRUE(g.collider()->enabled());
    EXPECT_FALSE(g.deactivated());
    ExpectVec(g.position(), {0, 3, 0});
    ExpectVec(g.scale(), {1, 1, 1});
    EXPECT_TRUE(g.level->paused);
    EXPECT_TRUE(g.CustomEvents().empty());
}

TEST(PullPantsTest, TrousersStayBetweenTheStartAndTheWinLine) {
    struct Case {
        const char* what;
        float pointerY;  // world height of the drag and the release
        Vec3 position;
        Vec3 scale;
        bool wins;
    };
    const Case cases[] = {
        {"above the start", 4, {0, 3, 0}, {1, 1, 1}, false},
        {"just above the win line", 0, {0, 0, 0}, {1.18f, 0.4f, 1}, false},
        {"exactly on the win line", -0.5f, {0, -0.5f, 0}, {1.21f, 0.3f, 1}, true},
        {"far below the goal", -4, {0, -0.5f, 0}, {1.3f, 0.3f, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PantsGame g;
        ASSERT_NE(g.pants, nullptr);
        g.WaitUntilGrabbable();
        const std::string y = std::to_string(ScreenY(c.pointerY));
        g.Play("@1 down 0 540 1536\n@2 move 0 540 " + y + "\n@4 up 0 540 " + y + "\n", 3);
        ExpectVec(g.position(), c.position);
        ExpectVec(g.scale(), c.scale);
        g.engine.Step();
        EXPECT_EQ(!g.level->paused, c.wins);
        EXPECT_EQ(g.CustomEvents().size(), c.wins ? 1u : 0u);
    }
}

TEST(PullPantsTest, EveryFurtherWinCountsAgainUntilTheLevelSwitchesTheMinigameOff) {
    PantsGame g;
    ASSERT_NE(g.pants, nullptr);
    g.WaitUntilGrabbable();
    g.DragAndRelease(kStartY, ScreenY(-1));
    // Still on: the trousers sit at the win line; pulled down again, a second count.
    g.DragAndRelease(ScreenY(-0.5f), ScreenY(-1.5f));
    EXPECT_EQ(g.level->noGivenItems, 2);
    ASSERT_EQ(g.CustomEvents().size(), 2u);
    EXPECT_NE(g.CustomEvents()[1].find("\"name\":\"005_2_PantsMinigame\""), std::string::npos) << g.CustomEvents()[1];
}

}  // namespace
}  // namespace mw::test
