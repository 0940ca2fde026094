// The bone key minigame inside a real level loader and HUD: pieces tapped
// through the real pointer path at frames of 0.05 s, their shake and vanish
// clips calling back by animation events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "items/InteractableObject.h"
#include "minigames/bonekey/BoneKeyMinigame.h"
#include "minigames/bonekey/BoneMinigameCaller.h"
#include "minigames/bonekey/BonePart.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// A piece idles in a 1 s loop, shakes for 0.5 s and vanishes in 0.5 s; the
// panel hides through a 0.5 s state.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "level/timeline",
   "parameters": [{"name": "Option", "kind": "int", "default": -1}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Story"}]}]},
  {"type": "AnimationClip", "id": "panel/hide", "length": 0.5},
  {"type": "AnimatorController", "id": "bone/panel", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [
     {"name": "Hidden", "transitions": [{"to": "Shown", "conditions": [{"parameter": "isShown"}]}]},
     {"name": "Shown", "transitions": [{"to": "Hiding", "conditions": [{"parameter": "isShown", "is": "false"}]}]},
     {"name": "Hiding", "clip": "panel/hide", "transitions": [{"to": "Hidden", "exitTime": 1}]}]}]},
  {"type": "AnimationClip", "id": "piece/idle", "length": 1, "loop": true},
  {"type": "AnimationClip", "id": "piece/shake", "length": 0.5, "events": [{"time": 0.5, "function": "OnShakeEnd"}]},
  {"type": "AnimationClip", "id": "piece/vanish", "length": 0.5,
   "events": [{"time": 0.5, "function": "OnDisappearEnd"}]},
  {"type": "AnimatorController", "id": "bone/piece",
   "parameters": [{"name": "Shake", "kind": "trigger"}, {"name": "ToDisappear", "kind": "bool"}],
   "layers": [{"states": [
     {"name": "Idle", "clip": "piece/idle"},
     {"name": "Shaking", "clip": "piece/shake", "transitions": [
       {"to": "Vanish", "exitTime": 1, "conditions": [{"parameter": "ToDisappear"}]},
       {"to": "Idle", "exitTime": 1, "conditions": [{"parameter": "ToDisappear", "is": "false"}]}]},
     {"name": "Vanish", "clip": "piece/vanish"}],
     "anyState": [{"to": "Shaking", "toSelf": true, "conditions": [{"parameter": "Shake"}]}]}]},
  {"type": "ScriptableLevel", "id": "beat/root"},
  {"type": "ScriptableLevel", "id": "beat/other"},
  {"type": "ScriptableLevel", "id": "beat/postBone"}]})";

const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI", "components": [{"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "lightFade": "UI/HUD/Dim"}],
     "children": [{"name": "Dim", "components": [{"type": "Animator", "controller": "ui/shown"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]}})";

// The collider lets a tap hit the piece. No hp is given, so a piece starts with BonePart's own 3:
// the tests see 2 after one tap.
std::string Piece(const char* name, float x) {
    return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
      "components": [{"type": "BoxCollider2D"}, {"type": "Animator", "controller": "bone/piece"},
                     {"type": "BonePart"}]})";
}

// partsCount has to equal the number of pieces under Key for the panel to close after the last
// one. Caller sits outside Bone, which is inactive until the call opens it, and Lock is there to
// show that opening Bone leaves the hub's other element off.
std::string LevelTemplate() {
    return R"({"template": "level", "root": {"name": "Level",
    "components": [{"type": "Animator", "controller": "level/timeline"},
                   {"type": "Level", "anmtr": "", "rootScriptableLevel": "beat/root",
                    "interactableObjects": ["Food"], "minigameHub": "Games"}],
    "children": [
      {"name": "Food", "position": [0, 3, 0], "components": [{"type": "RottenFood"}]},
      {"name": "Caller", "components": [{"type": "BoneMinigameCaller", "boneKeyMinigameParent": "Games/Bone"}]},
      {"name": "Games", "components": [{"type": "MinigameHub", "elements": ["Games/Lock", "Games/Bone"]}],
       "children": [
        {"name": "Lock", "active": false},
        {"name": "Bone", "active": false, "components": [{"type": "Animator", "controller": "bone/panel"}],
         "children": [{"name": "Key", "components": [{"type": "BoneKeyMinigame", "partsCount": 2,
                                                      "postBoneScriptable": "beat/postBone"}],
                       "children": [)" +
           Piece("Left", -1) + ", " + Piece("Right", 1) + "]}]}]}]}}";
}

class BoneKeyTest : public ::testing::Test {
protected:
    // Restart() calls this as well, so the statics are cleared each time before a new game is
    // built. The level can be fetched only after the first frame, and the camera's rest position
    // is taken before any shake moves it.
    void SetUp() override {
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        BoneKeyMinigame::instance = nullptr;
        EventLog::Set(&events);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/game.json", kGame);
        files.Add("content/level.json", LevelTemplate());
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        engine.Step();  // the level loads
        level = LevelManager::instance->currentLevel.get();
        ASSERT_NE(level, nullptr);
        level->StartLevel();
        camera = Camera::main()->gameObject().transform().localPosition;
    }
    void TearDown() override { EventLog::Set(nullptr); }

    // A fresh game for the next case of a table.
    void Restart() {
        // The step completes the destruction before SetUp() replaces the content the old objects
        // came from. The log is emptied so that event counts start at 0 in each case; the store is
        // kept.
        engine.scene().Destroy(root);
        engine.Step();
        events.Clear();
        SetUp();
    }

    // Paths start at the level's root, and inactive objects are found too, as the checks on Lock
    // and on broken pieces need.
    GameObject* Obj(const char* path) const { return level->gameObject().Find(path); }
    BonePart* Part(const char* name) const {
        return Obj((std::string("Games/Bone/Key/") + name).c_str())->GetComponent<BonePart>();
    }
    BoneKeyMinigame* Game() const { return Obj("Games/Bone/Key")->GetComponent<BoneKeyMinigame>(); }

    // Opens the minigame the way the scene does: through its registered call.
    void Open() {
        // Finding the operation by name also checks that it is registered, which a direct C++ call
        // would miss.
        Component* caller = Obj("Caller")->GetComponent<BoneMinigameCaller>();
        const OpInfo* op = caller->GetType().FindOp("CallBoneKeyMinigame");
        ASSERT_NE(op, nullptr);
        op->call(*caller, AnimationEvent{});
    }
    // A finger down over the piece in one frame, up in the next.
    void Tap(const char* name) {
        // The screen point is worked out anew for each tap, because an earlier shake may still
        // hold the camera off its rest position. A tap lasts two frames, 0.1 s, which count
        // towards the waits that follow.
        GameObject* o = Obj((std::string("Games/Bone/Key/") + name).c_str());
        Vec3 p = Camera::main()->WorldToScreenPoint(o->transform().position());
        InputQueue& q = engine.Get<InputSystem>()->queue();
        q.TouchDown(0, {p.x, p.y});
        engine.Step();
        q.TouchUp(0, {p.x, p.y});
        engine.Step();
    }
    // Three taps, each after the shake of the one before has ended, then
    // until the piece has vanished.
    void BreakSlowly(const char* name) {
        // Each round is 0.1 s of tapping and 0.6 s of waiting, longer than the 0.5 s shake. After
        // the third press, shaking and vanishing need 1 s together, and 0.1 + 0.6 + 0.4 gives 1.1
        // s, so OnDisappearEnd has run on return.
        for (int i = 0; i < 3; ++i) {
            Tap(name);
            engine.RunSeconds(0.6f);
        }
        engine.RunSeconds(0.4f);
    }
    float CameraOffset() const { return Camera::main()->gameObject().transform().localPosition.x - camera.x; }
    bool Dimmed() const { return UIManager::instance->gameplayWindow->lightFade->GetBool("isShown"); }
    bool PanelShown() const { return Obj("Games/Bone")->GetComponent<Animator>()->GetBool("isShown"); }
    // Continue is a trigger, but the timeline in these records has one state and no transitions to
    // consume it, so it stays readable once set.
    bool Branched() const { return level->anmtr->GetBool("Continue"); }
    size_t CustomEventCount() const {
        size_t n = 0;
        for (const std::string& l : events.lines())
            if (l.find("\"kind\":\"custom\"") != std::string::npos) ++n;
        return n;
    }
    // The quotes around the name make this an exact match, so a name that merely begins the same
    // does not count.
    bool HasEvent(const std::string& name) const {
        for (const std::string& l : events.lines())
            if (l.find("\"name\":\"" + name + "\"") != std::string::npos) return true;
        return false;
    }

    TempStore temp;
    MemoryEventLog events;
    // At 0.05 s a frame, a 0.5 s clip takes 10 frames and a 0.6 s run 12, which leaves a little
    // slack. Declared after the store and the log, the engine is destroyed before them.
    Engine engine{EngineConfig{.frameTime = 0.05f, .fixedDeltaTime = 0.05f, .maxFrameTime = 1}};
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    Level* level = nullptr;
    Vec3 camera;
};

TEST_F(BoneKeyTest, OpeningDimsTheSceneShowsThePanelAndSwitchesInteractablesOff) {
    // Switched on first, so that finding Food off afterwards shows that opening the minigame did
    // it.
    level->SetAllInteractiveness(true);
    Open();
    EXPECT_TRUE(Dimmed());
    EXPECT_TRUE(Obj("Games/Bone")->activeSelf());
    EXPECT_FALSE(Obj("Games/Lock")->activeSelf());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(BoneKeyMinigame::instance.get(), Game());
    EXPECT_FALSE(level->interactableObjects[0]->canInteract);
    // The pieces are not among the level's interactableObjects, so they stay tappable while those
    // are switched off.
    EXPECT_TRUE(Part("Left")->CanInteract());
}

TEST_F(BoneKeyTest, EachTapShakesThePieceAndTheCameraAndTheThirdBreaksIt) {
    Open();
    Animator* anim = Obj("Games/Bone/Key/Left")->GetComponent<Animator>();

    // The first tap, on the idling piece: a camera shake of half the 1 s idle
    // state, 0.2 wide, only sideways.
    Tap("Left");
    EXPECT_EQ(Part("Left")->hp, 2);
    EXPECT_TRUE(anim->IsInState("Shaking"));
    EXPECT_FALSE(anim->GetBool("ToDisappear"));
    // A width of 0.2 means at most 0.1 to either side. The widest of five frames is kept because a
    // single sample could fall near the middle.
    float widest = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Camera::main()->gameObject().transform().localPosition.y, camera.y);
        widest = std::max(widest, std::abs(CameraOffset()));
        engine.Step();
    }
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, 0.1f);
    // Counted from the press: the release frame and the five of the loop make 6 * 0.05 = 0.3 s,
    // still inside the 0.5 s shake.
    EXPECT_NE(CameraOffset(), 0.0f);  // 0.3 s in
    engine.RunFrames(6);
    EXPECT_EQ(CameraOffset(), 0.0f);  // 0.6 s in: back exactly
    EXPECT_TRUE(Part("Left")->CanInteract());
    EXPECT_TRUE(anim->IsInState("Idle"));

    Tap("Left");
    EXPECT_EQ(Part("Left")->hp, 1);
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(Part("Left")->CanInteract());
    EXPECT_TRUE(Obj("Games/Bone/Key/Left")->activeSelf());

    // The third tap breaks it: no more taps, and it vanishes after its shake.
    Tap("Left");
    EXPECT_EQ(Part("Left")->hp, 0);
    EXPECT_TRUE(anim->GetBool("ToDisappear"));
    // ToDisappear is set at the tap, yet the move to Vanish waits for the end of the shake: the
    // release frame and these 10 make 0.55 s, just past it.
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(Part("Left")->CanInteract());
    EXPECT_TRUE(anim->IsInState("Vanish"));
    // A tap on the vanishing piece must neither take hp below 0 nor count the piece twice.
    Tap("Left");
    EXPECT_EQ(Part("Left")->hp, 0);
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(Obj("Games/Bone/Key/Left")->activeSelf());
    EXPECT_EQ(Game()->partsCount, 1);
    EXPECT_EQ(CameraOffset(), 0.0f);

    // Quick taps during one shake count too.
    BonePart* right = Part("Right");
    // The three taps take 0.3 s, less than one shake. Each restarts it through the toSelf
    // transition, so the piece is gone about 1 s after the third press, within the 1.1 s run
    // below.
    Tap("Right");
    Tap("Right");
    Tap("Right");
    EXPECT_EQ(right->hp, 0);
    engine.RunSeconds(1.1f);
    EXPECT_FALSE(Obj("Games/Bone/Key/Right")->activeSelf());
    EXPECT_EQ(Game()->partsCount, 0);
}

TEST_F(BoneKeyTest, TheLastPieceClosesThePanelAndTheLevelGoesOnAlongBranchZero) {
    // This number becomes the 009 in the event name checked below. It is saved after the level has
    // loaded, so it does not choose the level.
    SaveManager::SaveCurrentLevel(9);
    level->SetAllInteractiveness(true);
    Open();
    // The level waits for the minigame; its record and option are elsewhere.
    level->paused = true;
    // beat/other and 5 differ from what the end of the minigame sets, so beat/postBone and 0 below
    // cannot be leftovers.
    level->currentScriptableLevel = content->Get<ScriptableLevel>("beat/other");
    level->anmtr->SetInteger("Option", 5);

    BreakSlowly("Left");
    EXPECT_EQ(Game()->partsCount, 1);
    EXPECT_TRUE(PanelShown());
    BreakSlowly("Right");
    ASSERT_EQ(Game()->partsCount, 0);
    // The panel closes 1 s after the last piece has vanished.
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(Dimmed());
    EXPECT_TRUE(level->paused);
    // This second completes the delay: hiding, undimming and unpausing come together, but the
    // branch waits until the Hiding state has played, so the panel object is still active.
    engine.RunSeconds(1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Dimmed());
    EXPECT_FALSE(level->paused);
    EXPECT_FALSE(Branched());
    EXPECT_TRUE(Obj("Games/Bone")->activeSelf());

    // One frame and the panel's 0.5 s hiding later: counted, switched off, branched.
    engine.RunSeconds(0.6f);
    EXPECT_FALSE(Obj("Games/Bone")->activeSelf());
    EXPECT_TRUE(Branched());
    EXPECT_EQ(level->anmtr->GetInteger("Option"), 0);
    EXPECT_EQ(level->currentScriptableLevel, content->Get<ScriptableLevel>("beat/postBone"));
    EXPECT_EQ(level->noGivenItems, 1);
    // One event for the whole minigame, not one per piece.
    EXPECT_EQ(CustomEventCount(), 1u);
    EXPECT_TRUE(HasEvent("009_1_BoneKeyMinigame"));
    // The timeline, not the minigame, hands the interactables back.
    EXPECT_FALSE(level->interactableObjects[0]->canInteract);
}

TEST_F(BoneKeyTest, ThePanelClosesOnlyWhenTheCountReachesExactlyZero) {
    struct Case {
        const char* name;
        int partsCount;
        bool closedAfterFirst, closedAfterSecond;
    };
    // partsCount falls by one per vanished piece. Two pieces take 3 only down to 1, so the panel
    // stays open; 1 reaches 0 with the first piece, so the panel closes with Right unbroken.
    const Case cases[] = {
        {"asMany", 2, false, true},
        {"setHigher", 3, false, false},
        {"setLower", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open();
        Game()->partsCount = c.partsCount;
        BreakSlowly("Left");
        // Two seconds cover the 1 s delay, the frame after it and the 0.5 s hiding.
        engine.RunSeconds(2);
        EXPECT_EQ(Branched(), c.closedAfterFirst);
        // Once closed, the panel is inactive and Right can no longer be tapped, so the second
        // round is skipped.
        if (!c.closedAfterFirst) {
            BreakSlowly("Right");
            engine.RunSeconds(2);
        }
        EXPECT_EQ(Branched(), c.closedAfterSecond);
        EXPECT_EQ(Obj("Games/Bone")->activeSelf(), !c.closedAfterSecond);
        EXPECT_EQ(CustomEventCount(), c.closedAfterSecond ? 1u : 0u);
    }
}

}  // namespace
}  // namespace mw::test
