// Tappable scene objects of a level: the light bulb, rotten food and the
// trapped rat, tapped through the real pointer path of a room loaded by the
// real content loader, at frames of a quarter second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/Lightbulb.h"
#include "items/RottenFood.h"
#include "items/TrappedRat.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Accessibility.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"

namespace mw::test {
namespace {

const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ctl/level",
   "parameters": [{"name": "Option", "kind": "int"}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "ctl/active", "parameters": [{"name": "isActive", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "Sprite", "id": "bulb/on", "size": [1, 1]},
  {"type": "Sprite", "id": "bulb/off", "size": [1, 1]},
  {"type": "ScriptableLevel", "id": "beat/root"},
  {"type": "ScriptableLevel", "id": "beat/yuck"},
  {"type": "ScriptableLevel", "id": "beat/cantFree"},
  {"type": "ScriptableLevel", "id": "beat/boneMeal"}]})";

// Bulb, food and rat are interactables 0, 1 and 2. The camera shows 10
// units of height: world x lands on screen x 540 + 192 x.
const char* kRoom = R"({"template": "room", "root": {"name": "Room",
  "components": [{"type": "Animator", "controller": "ctl/level"},
                 {"type": "Level", "anmtr": ".", "rootScriptableLevel": "beat/root",
                  "interactableObjects": ["Bulb", "Food", "Rat"]}],
  "children": [
    {"name": "Bulb", "position": [0, 0, 0],
     "components": [{"type": "BoxCollider2D"}, {"type": "SpriteRenderer", "sprite": "bulb/on"},
                    {"type": "Lightbulb", "lightbulb": ".", "lightbulbOnSprite": "bulb/on",
                     "lightbulbOffSprite": "bulb/off", "darkness": "Dark", "itemsVisibleInTheDark": ["Glow"]}]},
    {"name": "Food", "position": [2, 0, 0],
     "components": [{"type": "BoxCollider2D"},
                    {"type": "RottenFood", "cooldownTimer": 1, "rottenFoodComment": "beat/yuck"}],
     "children": [{"name": "Look", "components": [{"type": "Animator", "controller": "ctl/active"}]}]},
    {"name": "Rat", "position": [-2, 0, 0],
     "components": [{"type": "BoxCollider2D"}, {"type": "Animator", "controller": "ctl/active"},
                    {"type": "TrappedRat", "cooldownTimer": 0.75, "cantFreeRat": "beat/cantFree",
                     "boneMeal": "beat/boneMeal", "foodAnim": "RatFood"}]},
    {"name": "RatFood", "components": [{"type": "Animator", "controller": "ctl/active"}]},
    {"name": "Dark", "active": false},
    {"name": "Glow", "active": false}]}})";

constexpr int kBulbX = 540, kFoodX = 924, kRatX = 156;

class InteractableTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/room.json", kRoom);
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);

        GameObject* cam = engine.scene().CreateObject("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->isMain = true;
        room = Instantiate(*content->FindTemplate("room"));
        level = room->GetComponent<Level>();
        Level::instance = level;
        bulb = room->Find("Bulb")->GetComponent<Lightbulb>();
        food = room->Find("Food")->GetComponent<RottenFood>();
        rat = room->Find("Rat")->GetComponent<TrappedRat>();
        engine.Step();
    }
    void TearDown() override {
        EventLog::Set(nullptr);
        Level::instance = nullptr;
    }

    // Plays the script from the next frame on, for `frames` frames.
    void Taps(const std::string& script, int frames) {
        auto s = ParseInputScript(script);
        ASSERT_TRUE(s.ok()) << s.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(*s));
        engine.RunFrames(frames);
    }
    static std::string Tap(int frame, int x) {
        return "@" + std::to_string(frame) + " tap " + std::to_string(x) + " 960\n";
    }

    // The branches the level took since the last call: the beats set, in order.
    struct Branch {
        int option;
        const ScriptableLevel* beat;
    };
    std::vector<Branch> branches;
    void NoteBranch() {
        Animator* a = level->anmtr.get();
        if (!a->GetBool("Continue")) return;
        branches.push_back({a->GetInteger("Option"), level->currentScriptableLevel});
        a->ResetTrigger("Continue");
        level->currentScriptableLevel = nullptr;
    }
    // Frame by frame, so that each comment is seen on its own.
    void TapsNotingBranches(const std::string& script, int frames) {
        auto s = ParseInputScript(script);
        ASSERT_TRUE(s.ok()) << s.error().ToString();
        engine.Get<InputSystem>()->Play(std::move(*s));
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            NoteBranch();
        }
    }

    std::vector<bool> Tappable() const {
        return {bulb->canInteract, food->canInteract, rat->canInteract};
    }
    const ScriptableLevel* Beat(const char* id) const { return content->Get<ScriptableLevel>(id); }
    void CallOp(Component& c, const char* op, int i, float f) {
        const OpInfo* info = c.GetType().FindOp(op);
        ASSERT_NE(info, nullptr) << op;
        AnimationEvent e;
        e.functionName = op;
        e.intParameter = i;
        e.floatParameter = f;
        info->call(c, e);
    }
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> out;
        for (const std::string& l : events.lines())
            if (l.find("\"kind\":\"custom\"") != std::string::npos) out.push_back(l);
        return out;
    }

    TempStore temp;
    MemoryEventLog events;
    Engine engine{EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}};
    std::unique_ptr<Content> content;
    GameObject* room = nullptr;
    Level* level = nullptr;
    Lightbulb* bulb = nullptr;
    RottenFood* food = nullptr;
    TrappedRat* rat = nullptr;
};

TEST_F(InteractableTest, LightbulbInTheDarkLeavesOnlyInteractableZeroTappable) {
    SpriteRenderer* picture = room->Find("Bulb")->GetComponent<SpriteRenderer>();
    GameObject* dark = room->Find("Dark");
    GameObject* glow = room->Find("Glow");

    // Until the level hands out taps, the bulb stays lit.
    Taps(Tap(1, kBulbX), 2);
    EXPECT_TRUE(bulb->isLightOn());
    EXPECT_FALSE(dark->activeSelf());
    EXPECT_EQ(picture->sprite, content->Get<Sprite>("bulb/on"));

    level->SetAllInteractiveness(true);
    level->SetInteractiveness(2, false);  // the level keeps the rat out for now
    Taps(Tap(1, kBulbX), 2);
    EXPECT_FALSE(bulb->isLightOn());
    EXPECT_EQ(picture->sprite, content->Get<Sprite>("bulb/off"));
    EXPECT_TRUE(dark->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_EQ(Tappable(), (std::vector<bool>{true, false, false}));

    // The food in the dark takes no tap.
    TapsNotingBranches(Tap(1, kFoodX), 2);
    EXPECT_TRUE(branches.empty());

    // Light again: everything tappable, also the rat the level had switched off.
    Taps(Tap(1, kBulbX), 2);
    EXPECT_TRUE(bulb->isLightOn());
    EXPECT_EQ(picture->sprite, content->Get<Sprite>("bulb/on"));
    EXPECT_FALSE(dark->activeSelf());
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(Tappable(), (std::vector<bool>{true, true, true}));

    // The timeline may switch the light too, through the same rule.
    CallOp(*bulb, "ToggleLight", 0, 0);
    EXPECT_FALSE(bulb->isLightOn());
    EXPECT_EQ(Tappable(), (std::vector<bool>{true, false, false}));
}

TEST_F(InteractableTest, RottenFoodCommentsAtMostOncePerCooldown) {
    // Switched off: no comment.
    TapsNotingBranches(Tap(1, kFoodX), 2);
    EXPECT_TRUE(branches.empty());

    level->SetAllInteractiveness(true);
    // The cooldown is 1 s: a tap 0.75 s after a comment is ignored, one 1 s
    // after it comments again.
    TapsNotingBranches(Tap(1, kFoodX) + Tap(4, kFoodX) + Tap(5, kFoodX), 6);
    ASSERT_EQ(branches.size(), 2u);
    for (const Branch& b : branches) {
        EXPECT_EQ(b.option, 0);
        EXPECT_EQ(b.beat, Beat("beat/yuck"));
    }

    // A paused level takes no branch, and the tap still uses up the comment.
    branches.clear();
    level->paused = true;
    TapsNotingBranches(Tap(1, kFoodX), 2);
    EXPECT_TRUE(branches.empty());
    EXPECT_FALSE(food->canTriggerDialogueNow());

    // Once eaten, the food says nothing more.
    level->paused = false;
    engine.RunFrames(4);
    food->isEaten = true;
    TapsNotingBranches(Tap(1, kFoodX), 2);
    EXPECT_TRUE(branches.empty());
    EXPECT_TRUE(food->canTriggerDialogueNow());
}

TEST_F(InteractableTest, TrappedRatIsFreedOnceAllowedAndCountsAsADecision) {
    SaveManager::SaveCurrentLevel(3);
    level->SetAllInteractiveness(true);
    Animator* ratAnim = room->Find("Rat")->GetComponent<Animator>();
    Animator* foodAnim = room->Find("RatFood")->GetComponent<Animator>();
    ratAnim->SetBool("isActive", true);
    foodAnim->SetBool("isActive", true);

    // Not allowed yet: a comment, and the second tap falls in the 0.75 s cooldown.
    TapsNotingBranches(Tap(1, kRatX) + Tap(3, kRatX), 4);
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches[0].option, 0);
    EXPECT_EQ(branches[0].beat, Beat("beat/cantFree"));
    EXPECT_EQ(level->noGivenItems, 0);

    branches.clear();
    CallOp(*rat, "SetCanFreeRat", 1, 0);
    TapsNotingBranches(Tap(1, kRatX), 2);
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(branches[0].option, 1);
    EXPECT_EQ(branches[0].beat, Beat("beat/boneMeal"));
    EXPECT_EQ(level->noGivenItems, 1);
    ASSERT_EQ(CustomEvents().size(), 1u);
    EXPECT_NE(CustomEvents()[0].find("\"name\":\"003_1_Rat\""), std::string::npos) << CustomEvents()[0];
    EXPECT_FALSE(ratAnim->GetBool("isActive"));
    EXPECT_FALSE(foodAnim->GetBool("isActive"));
    EXPECT_TRUE(rat->Condition(TrappedRat::isRatFree));

    // Freed: a tap only restarts the cooldown.
    branches.clear();
    engine.RunFrames(2);
    ASSERT_TRUE(rat->canTriggerDialogueNow());
    TapsNotingBranches(Tap(1, kRatX), 1);
    EXPECT_TRUE(branches.empty());
    EXPECT_FALSE(rat->canTriggerDialogueNow());
    EXPECT_EQ(level->noGivenItems, 1);
    EXPECT_EQ(CustomEvents().size(), 1u);

    // A new instance of the rat starts trapped again.
    rat->gameObject().SetActive(false);
    rat->gameObject().SetActive(true);
    EXPECT_FALSE(rat->Condition(TrappedRat::canFreeRat));
    EXPECT_FALSE(rat->Condition(TrappedRat::isRatFree));
}

// What a tap changes is said, once per change; what can no longer act, or is
// not seen, is not offered from the frame it stops.
TEST_F(InteractableTest, ChangesAreHeardAndWhatCannotActOrIsHiddenIsNotOffered) {
    Accessibility& a11y = Accessibility::Get();
    auto offered = [&](const std::string& label) {
        for (const auto& e : a11y.elements())
            if (e.label == label) return true;
        return false;
    };
    auto heard = [&] {
        std::vector<std::string> out = a11y.pendingAnnouncements();
        a11y.TakeSnapshotJson();
        return out;
    };
    level->SetAllInteractiveness(true);
    engine.Step();
    EXPECT_TRUE(offered("Bulb") && offered("Food") && offered("Rat"));

    bulb->SetLight(false, true);
    bulb->SetLight(false, true);  // no change, nothing to say
    EXPECT_EQ(heard(), std::vector<std::string>{"The light goes out."});
    bulb->SetLight(true, true);
    EXPECT_EQ(heard(), std::vector<std::string>{"The light comes back on."});
    bulb->lightbulb->sprite = nullptr;  // the bulb no longer drawn
    engine.Step();
    EXPECT_FALSE(offered("Bulb")) << "a thing not seen is not offered";

    Taps(Tap(1, kFoodX), 2);
    EXPECT_EQ(heard(), std::vector<std::string>{"You look at the food."});
    level->paused = true;  // a paused level takes no comment: nothing to hear of
    engine.RunFrames(4);
    Taps(Tap(1, kFoodX), 2);
    EXPECT_TRUE(heard().empty());
    level->paused = false;

    CallOp(*rat, "SetCanFreeRat", 1, 0);
    engine.RunFrames(4);
    ASSERT_TRUE(offered("Rat"));
    auto s = ParseInputScript(Tap(1, kRatX));
    ASSERT_TRUE(s.ok());
    engine.Get<InputSystem>()->Play(std::move(*s));
    engine.Step();
    ASSERT_TRUE(rat->Condition(TrappedRat::isRatFree));
    EXPECT_FALSE(offered("Rat")) << "gone by the end of the frame it was freed";
    EXPECT_EQ(heard(), std::vector<std::string>{"The rat is free. It scurries off."});
    engine.RunFrames(8);
    EXPECT_FALSE(offered("Rat")) << "nor once its cooldown is over";
    EXPECT_TRUE(offered("Food"));
}

TEST_F(InteractableTest, InteractivenessEventsReadIndexAndFloat) {
    struct Case {
        const char* name;
        const char* op;
        int index;
        float value;
        std::vector<bool> before, after;
    };
    const std::vector<bool> all{true, true, true}, none{false, false, false};
    const Case cases[] = {
        {"oneOn", "SetInteractiveness", 1, 1, none, {false, true, false}},
        {"oneOffAtZero", "SetInteractiveness", 2, 0, all, {true, true, false}},
        {"oneOffBelowZero", "SetInteractiveness", 0, -0.5f, all, {false, true, true}},
        {"indexPastTheEnd", "SetInteractiveness", 7, 1, none, none},
        {"indexPastTheEndOff", "SetInteractiveness", 7, 0, all, all},
        {"negativeIndex", "SetInteractiveness", -1, 0, all, all},
        {"allOn", "SetAllInteractiveness", 7, 0.1f, none, all},
        {"allOffAtZero", "SetAllInteractiveness", 0, 0, all, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->SetAllInteractiveness(false);
        for (size_t i = 0; i < c.before.size(); ++i) level->SetInteractiveness(static_cast<int>(i), c.before[i]);
        CallOp(*level, c.op, c.index, c.value);
        EXPECT_EQ(Tappable(), c.after);
    }
}

TEST_F(InteractableTest, ActivateAnimationsPicksTheFirstActiveControllerElseTheOwn) {
    // Food: none of its own, an active one below. Rat: its own comes first.
    // Bulb: its own is switched off and the one below is inactive, so its own.
    GameObject* bulbObject = room->Find("Bulb");
    Animator* bulbOwn = bulbObject->AddComponent<Animator>();
    bulbOwn->controller = content->Get<AnimatorController>("ctl/active");
    bulbOwn->SetEnabled(false);
    GameObject* hidden = engine.scene().CreateObject("Hidden");
    hidden->SetParent(bulbObject);
    hidden->SetActive(false);
    Animator* bulbHidden = hidden->AddComponent<Animator>();
    bulbHidden->controller = content->Get<AnimatorController>("ctl/active");

    level->ActivateAnimations();
    EXPECT_TRUE(room->Find("Food/Look")->GetComponent<Animator>()->GetBool("isActive"));
    EXPECT_TRUE(room->Find("Rat")->GetComponent<Animator>()->GetBool("isActive"));
    EXPECT_FALSE(room->Find("RatFood")->GetComponent<Animator>()->GetBool("isActive"));
    EXPECT_TRUE(bulbOwn->GetBool("isActive"));
    EXPECT_FALSE(bulbHidden->GetBool("isActive"));
}

}  // namespace
}  // namespace mw::test
