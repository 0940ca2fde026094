// The taser minigame in a level brought in by the real level loader and
// content loader: the timeline switches the taser on and waits; scripted
// touches go through the real gesture path and the pieces move through the
// physics step. Frames and physics steps of 0.05 s; the camera shows 10
// units of height, so world (x, y) lands on screen (540 + 192 x, 960 + 192 y).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/taser/TaserBatteries.h"
#include "minigames/taser/TaserMinigame.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// The timeline opens minigame 0 and waits; released, it switches it off.
const char* kRecords = R"({"records": [
  {"type": "AnimationClip", "id": "clip/taser", "length": 2, "events": [
    {"time": 0, "function": "StartLevel"},
    {"time": 0.1, "function": "ActivateMinigame", "int": 0},
    {"time": 0.1, "function": "WaitForInputEvent"},
    {"time": 0.5, "function": "DeactivateMinigames"}]},
  {"type": "AnimatorController", "id": "ctl/level",
   "parameters": [{"name": "Option", "kind": "int"}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Play", "clip": "clip/taser"}]}]},
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "ScriptableLevel", "id": "beat/root"}]})";

// A piece at full speed (5 units a step) reaches the finger in one step.
std::string Piece(const char* name, Vec2 at, const char* slot, bool lid) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + R"(, 0],
      "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "enabled": false},
                     {"type": "TaserBatteries", "rbody": ".", "speed": 100, "limitZ": 10,
                      "myMinigame": "Minigames/Taser", "target": "Minigames/Taser/)" +
           slot + R"(", "neededDistance": 0.5, "imLid": )" + (lid ? "true" : "false") + "}]}";
}

// Batteries at (-3, -2) and (0, -2), the lid at (3, -2); their slots up top.
std::string LevelTemplate() {
    return R"({"template": "taserLevel", "root": {"name": "TaserLevel",
  "components": [{"type": "Animator", "controller": "ctl/level"},
                 {"type": "Level", "anmtr": ".", "rootScriptableLevel": "beat/root", "minigameHub": "Minigames"}],
  "children": [
    {"name": "Minigames", "components": [{"type": "MinigameHub", "elements": ["Minigames/Taser"]}],
     "children": [
      {"name": "Taser", "active": false,
       "components": [{"type": "TaserMinigame", "batteries": ["Minigames/Taser/Battery1", "Minigames/Taser/Battery2"],
                       "lid": "Minigames/Taser/Lid", "electricBuzz": "Minigames/Taser/Buzz"}],
       "children": [
        {"name": "Slot1", "position": [-1, 2, 0]}, {"name": "Slot2", "position": [1, 2, 0]},
        {"name": "LidSlot", "position": [0, 3, 0]}, {"name": "Buzz", "active": false}, )" +
           Piece("Battery1", {-3, -2}, "Slot1", false) + ", " + Piece("Battery2", {0, -2}, "Slot2", false) + ", " +
           Piece("Lid", {3, -2}, "LidSlot", true) + "]}]}]}}";
}

const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "lightFade": "UI/HUD/Fade"}],
     "children": [{"name": "Fade", "components": [{"type": "Animator", "controller": "ui/shown"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["taserLevel"]}]}]}})";

const Vec2 kSlot1{-1, 2};
const Vec2 kSlot2{1, 2};
const Vec2 kLidSlot{0, 3};

class TaserGame {
public:
    TaserGame() : engine(EngineConfig{.frameTime = 0.05f, .fixedDeltaTime = 0.05f, .maxFrameTime = 1}) {
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        SaveManager::SaveCurrentLevel(4);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/level.json", LevelTemplate());
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        // The level loads, its timeline opens the taser and waits; the taser sets up.
        engine.RunFrames(4);
        level = LevelManager::instance->currentLevel.get();
        EXPECT_NE(level, nullptr);
        GameObject* o = level ? level->gameObject().Find("Minigames/Taser") : nullptr;
        taser = ComponentOn<TaserMinigame>(o);
    }
    ~TaserGame() {
        EventLog::Set(nullptr);
        Level::instance = nullptr;
        LevelManager::instance = nullptr;
        UIManager::instance = nullptr;
    }

    TaserBatteries* Piece(const char* name) const {
        return ComponentOn<TaserBatteries>(taser->gameObject().Find(name));
    }
    static Vec2 Screen(Vec2 world) { return Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy(); }
    InputQueue& queue() { return engine.Get<InputSystem>()->queue(); }

    // Finger down at `from`, over to `to` and held there a frame, lifted there.
    void Drag(Vec2 from, Vec2 to) {
        queue().TouchDown(0, Screen(from));
        engine.Step();
        queue().TouchMove(0, Screen(to));
        engine.Step();
        engine.Step();
        queue().TouchUp(0);
        engine.Step();
    }
    // A piece taken from where it rests to `to`.
    void DragPiece(TaserBatteries* piece, Vec2 to) { Drag(piece->transform().position().xy(), to); }

    bool LightFadeShown() const {
        return UIManager::instance->gameplayWindow->lightFade->GetBool("isShown");
    }
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> names;
        const std::string key = "\"name\":\"";
        for (const std::string& l : events.lines()) {
            if (l.find("\"kind\":\"custom\"") == std::string::npos) continue;
            size_t at = l.find(key) + key.size();
            names.push_back(l.substr(at, l.find('"', at) - at));
        }
        return names;
    }

    TempStore temp;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    Level* level = nullptr;
    TaserMinigame* taser = nullptr;
};

void ExpectAt(const TaserBatteries* piece, Vec2 want) {
    const Vec3 p = piece->transform().position();
    EXPECT_NEAR(p.x, want.x, 1e-4f) << piece->gameObject().name << " y " << p.y;
    EXPECT_NEAR(p.y, want.y, 1e-4f) << piece->gameObject().name << " x " << p.x;
}

using Names = std::vector<std::string>;

TEST(TaserTest, OpeningDimsTheSceneAndReadiesEveryPiece) {
    TaserGame g;
    ASSERT_NE(g.taser, nullptr);
    EXPECT_TRUE(g.level->paused);
    EXPECT_TRUE(g.LightFadeShown());
    for (const char* name : {"Battery1", "Battery2", "Lid"}) {
        SCOPED_TRACE(name);
        TaserBatteries* p = g.Piece(name);
        EXPECT_TRUE(p->isSubscribed);
        EXPECT_TRUE(p->GetComponent<BoxCollider2D>()->enabled());
        EXPECT_FALSE(p->isSelected);
    }
    EXPECT_FALSE(g.taser->canUseLid);
}

TEST(TaserTest, BatteryLetGoWithinTheRadiusGlidesIntoItsSlotAndStays) {
    TaserGame g;
    ASSERT_NE(g.taser, nullptr);
    TaserBatteries* b = g.Piece("Battery1");
    g.DragPiece(b, kSlot1 + Vec2{0.3f, -0.2f});
    EXPECT_FALSE(b->isSubscribed);
    EXPECT_FALSE(b->isSelected);
    EXPECT_FALSE(b->isReturning);
    EXPECT_EQ(g.taser->correctBatteries, 1);
    EXPECT_FALSE(g.taser->canUseLid);
    g.engine.RunFrames(3);  // 0.1 s of glide, then the last move lands
    ExpectAt(b, kSlot1);

    // Placed for good: a later drag starting on it moves nothing.
    g.Drag(kSlot1, {-3, -3});
    g.engine.RunFrames(3);
    ExpectAt(b, kSlot1);
    EXPECT_EQ(g.taser->correctBatteries, 1);
}

TEST(TaserTest, PieceLetGoOutsideTheRadiusGlidesBackInATenthOfASecondAndCanBeDraggedAgain) {
    struct Case {
        const char* what;
        Vec2 release;
        bool placed;
    };
    const Case cases[] = {
        {"inside", kSlot2 + Vec2{0.4f, 0}, true},
        {"exactly on the radius", kSlot2 + Vec2{0.5f, 0}, false},
        {"far off", {-2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaserGame g;
        ASSERT_NE(g.taser, nullptr);
        TaserBatteries* b = g.Piece("Battery2");
        const Vec2 start = b->startingPos.xy();
        g.DragPiece(b, c.release);
        EXPECT_EQ(g.taser->correctBatteries, c.placed ? 1 : 0);
        if (c.placed) continue;

        EXPECT_TRUE(b->isReturning);
        EXPECT_FALSE(b->isSubscribed);
        g.engine.Step();
        EXPECT_TRUE(b->isReturning);
        g.engine.Step();  // 0.1 s: the glide ends and the piece takes touches again
        ExpectAt(b, (c.release + start) * 0.5f);
        EXPECT_FALSE(b->isReturning);
        EXPECT_TRUE(b->isSubscribed);
        g.engine.Step();
        ExpectAt(b, start);

        g.DragPiece(b, kSlot2);
        EXPECT_EQ(g.taser->correctBatteries, 1);
    }
}

TEST(TaserTest, ATouchThatBeganOffThePiecesMovesNone) {
    TaserGame g;
    ASSERT_NE(g.taser, nullptr);
    // From empty space, across the first battery, into its slot.
    g.queue().TouchDown(0, TaserGame::Screen({-4, -4}));
    g.engine.Step();
    g.queue().TouchMove(0, TaserGame::Screen({-3, -2}));
    g.engine.Step();
    g.queue().TouchMove(0, TaserGame::Screen(kSlot1));
    g.engine.RunFrames(2);
    g.queue().TouchUp(0);
    g.engine.RunFrames(4);
    for (const char* name : {"Battery1", "Battery2", "Lid"}) ExpectAt(g.Piece(name), g.Piece(name)->startingPos.xy());
    EXPECT_EQ(g.taser->correctBatteries, 0);
}

TEST(TaserTest, LidGoesInOnlyAfterTheBatteriesAndItsPlacementWinsAtOnce) {
    TaserGame g;
    ASSERT_NE(g.taser, nullptr);
    TaserBatteries* lid = g.Piece("Lid");
    GameObject* buzz = g.taser->gameObject().Find("Buzz");

    // Too early: right onto its slot, yet it goes back and counts nothing.
    g.DragPiece(lid, kLidSlot);
    EXPECT_TRUE(lid->isReturning);
    EXPECT_EQ(g.taser->correctBatteries, 0);
    g.engine.RunFrames(3);
    ExpectAt(lid, lid->startingPos.xy());
    EXPECT_TRUE(lid->isSubscribed);

    // The last battery unlocks the lid but does not end the minigame.
    g.DragPiece(g.Piece("Battery1"), kSlot1);
    EXPECT_FALSE(g.taser->canUseLid);
    g.DragPiece(g.Piece("Battery2"), kSlot2);
    EXPECT_TRUE(g.taser->canUseLid);
    EXPECT_EQ(g.taser->correctBatteries, 2);
    EXPECT_TRUE(g.level->paused);
    EXPECT_FALSE(buzz->activeSelf());
    EXPECT_TRUE(g.LightFadeShown());
    EXPECT_TRUE(g.CustomEvents().empty());

    // The lid's release ends it in that frame, while it still glides in.
    g.DragPiece(lid, kLidSlot + Vec2{-0.3f, 0.3f});
    EXPECT_EQ(g.taser->correctBatteries, 3);
    EXPECT_FALSE(g.level->paused);
    EXPECT_TRUE(buzz->activeSelf());
    EXPECT_FALSE(g.LightFadeShown());
    EXPECT_EQ(g.level->noGivenItems, 1);
    EXPECT_EQ(g.CustomEvents(), Names{"004_1_TaserMinigame"});
    EXPECT_FALSE(lid->isSubscribed);
    g.engine.RunFrames(3);
    ExpectAt(lid, kLidSlot);

    // The level goes on and switches the taser off.
    ASSERT_TRUE(g.engine.RunUntil([&] { return !g.taser->gameObject().activeInHierarchy(); }, 20));
    EXPECT_EQ(g.level->anmtr->speed, 1);
    EXPECT_EQ(g.CustomEvents().size(), 1u);
}

}  // namespace
}  // namespace mw::test
