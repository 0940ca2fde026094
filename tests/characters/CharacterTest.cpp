// Characters: items shown in their hands, and the reactions their level's
// timeline triggers (slap, shot, hand-over, a line of their own).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/Character.h"
#include "characters/ExtraCharacter.h"
#include "feedback/CamVibration.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mw::test {
namespace {

// The event times are multiples of 1/8 s, so each lands on a frame of its own, but for the slap
// and the shot, which share 0.25. The victim's controller has no transition that would use up
// Recoil, so the trigger stays set until a test resets it.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "victim/anim", "parameters": [{"name": "Recoil", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimationClip", "id": "hero/timeline", "length": 1, "events": [
    {"time": 0.125, "function": "PickItem", "int": 4},
    {"time": 0.25, "function": "SlapCharacter"},
    {"time": 0.25, "function": "ShootCharacter"},
    {"time": 0.375, "function": "TradeCharacter"},
    {"time": 0.5, "function": "TriggerText", "string": "Hey"},
    {"time": 0.625, "function": "TurnOffSceneObject"},
    {"time": 0.75, "function": "TurnOffItemsInHand"}]},
  {"type": "AnimatorController", "id": "hero/anim",
   "layers": [{"states": [{"name": "Idle"}, {"name": "Timeline", "clip": "hero/timeline"}]}]}]})";

// One hidden child per held-item kind, in PickableItems order.
std::string Hand(const char* name) {
    // A child's index is the number PickItem takes: the timeline's "int": 4 means TASER, the fifth
    // child.
    std::string items;
    for (const char* item : {"WALLET", "CHIPS", "TEE", "FEATHER", "TASER", "BATTERIES", "KEY"})
        items += std::string(items.empty() ? "" : ", ") + R"({"name": ")" + item + R"(", "active": false})";
    return std::string(R"({"name": ")") + name + R"(", "children": [)" + items + "]}";
}

// The anchor and the gift differ in position, rotation and scale, so a trade that forgets one of
// them shows in the numbers. The hero stands at the origin, which makes the anchor's local
// position its world position too. Paths such as "Hero/Left" start below the root, without
// "Level".
std::string HeroTemplate() {
    return R"({"template": "hero", "root": {"name": "Level", "children": [
      {"name": "Hero",
       "components": [{"type": "Animator", "controller": "hero/anim"},
                      {"type": "Character", "characterName": "Ryan", "characterColor": [1, 0.5, 0],
                       "dialogueBalloon": "Balloon", "anmtr": "Hero", "slapee": "Victim", "shootee": "Victim",
                       "tradeParent": "Hero/Anchor", "objectToTrade": "Gift",
                       "Hands": ["Hero/Left", "Hero/Right"], "handSide": "RIGHT"}],
       "children": [)" + Hand("Left") + ", " + Hand("Right") + R"(,
         {"name": "Anchor", "position": [3, 1, 0], "rotation": 90, "scale": [2, 2, 1]}]},
      {"name": "Thug", "components": [{"type": "ExtraCharacter", "characterName": "Vinnie",
                                       "extraType": "Gangster", "slapee": "Victim"}]},
      {"name": "Victim", "components": [{"type": "Animator", "controller": "victim/anim"}]},
      {"name": "Gift", "active": false, "position": [10, 5, 0], "rotation": 30},
      {"name": "Pickup"},
      {"name": "Balloon", "components": [{"type": "DialogueBoxUI", "txtBalloon": "Balloon/Line", "useAutoText": true}],
       "children": [{"name": "Line", "components": [{"type": "Text", "text": "before"}]}]}]}})";
}

// Frames of 1/8 s, so timeline events land one per frame.
class CharacterTest : public ::testing::Test {
protected:
    // 1/8 has an exact binary form, so adding up frames brings no rounding error that could push
    // an event into the next frame.
    CharacterTest() : engine(EngineConfig{.frameTime = 0.125f, .maxFrameTime = 1}) {}

    void SetUp() override {
        // These two are static and outlive a test; without the reset, typing or a camera shaker
        // left by an earlier test would leak into this one.
        DialogueBoxUI::isTyping = false;
        CamVibration::Instance = nullptr;
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/hero.json", HeroTemplate());
        auto loaded = Content::Load(files, "content");
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use the
        // pointers set below.
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        level = Instantiate(*content->FindTemplate("hero"));
        ASSERT_TRUE(level);
        hero = level->Find("Hero")->GetComponent<Character>();
        thug = level->Find("Thug")->GetComponent<ExtraCharacter>();
        victim = level->Find("Victim")->GetComponent<Animator>();
        gift = level->Find("Gift");
    }

    // "L<i>" / "R<i>" for every hand child that shows.
    std::string HandsShowing() const {
        // Reads Hands[0] and Hands[1] without a check, so both hands must be there. Entries follow
        // each other with no separator: a left 1 and a right 6 give "L1R6".
        std::string out;
        for (size_t side = 0; side < 2; ++side)
            for (size_t i = 0; i < hero->Hands[side]->childCount(); ++i)
                if (hero->Hands[side]->child(i)->activeSelf()) out += (side ? "R" : "L") + std::to_string(i);
        return out;
    }
    // Reading does not clear the trigger. A test that expects a second recoil must call
    // ResetTrigger first, or it would see the old one.
    bool Recoiled() { return victim->GetBool("Recoil"); }

    // Declared before the content, so it is built first and destroyed last.
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* level = nullptr;
    Character* hero = nullptr;
    ExtraCharacter* thug = nullptr;
    Animator* victim = nullptr;
    GameObject* gift = nullptr;
};

TEST_F(CharacterTest, ContentSetsEveryField) {
    EXPECT_EQ(hero->characterName, "Ryan");
    // The template gives three numbers for the color; the alpha is expected to come out as 1.
    EXPECT_EQ(hero->characterColor, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(hero->handSide, Side::RIGHT);
    EXPECT_EQ(hero->currentPickableItem, PickableItems::NONE);
    EXPECT_FALSE(hero->willReturnHeldItem);
    EXPECT_EQ(hero->returnedItem, nullptr);
    EXPECT_FALSE(hero->currentGOInHand);
    EXPECT_EQ(thug->extraType, ExtraCharacterType::Gangster);
    EXPECT_EQ(thug->characterName, "Vinnie");
}

TEST_F(CharacterTest, PickItemShowsTheChildOfThatItemInOneHandOnly) {
    // Nothing is cleared between picks, so each one must hide the item before it. On the change of
    // side, from left 6 to right 0, the result must be "R0" and not "L6R0".
    for (Side side : {Side::LEFT, Side::RIGHT})
        for (int item = 0; item <= 6; ++item) {
            hero->handSide = side;
            hero->PickItem(static_cast<PickableItems>(item));
            EXPECT_EQ(HandsShowing(), (side == Side::LEFT ? "L" : "R") + std::to_string(item));
            EXPECT_EQ(hero->currentPickableItem, static_cast<PickableItems>(item));
        }
}

TEST_F(CharacterTest, TurningOffEmptiesBothHandsAndIsHarmlessWhenEmpty) {
    hero->TurnOffItemsInHand();
    EXPECT_EQ(HandsShowing(), "");
    EXPECT_EQ(hero->currentPickableItem, PickableItems::NONE);
    hero->PickItem(PickableItems::KEY);
    // This child is shown behind PickItem's back, so hiding only the item on record, in the right
    // hand, would leave it on.
    hero->Hands[0]->child(1)->SetActive(true);  // something shown by the timeline itself
    hero->TurnOffItemsInHand();
    EXPECT_EQ(HandsShowing(), "");
    EXPECT_EQ(hero->currentPickableItem, PickableItems::NONE);
    EXPECT_FALSE(hero->willReturnHeldItem);
}

TEST_F(CharacterTest, AHandWithoutThatItemIsReportedNotReachedInto) {
    LogCapture logs;
    // The template's handSide is RIGHT, so the first pick asks for Hands[1], which is now past the
    // end.
    hero->Hands.resize(1);  // the right hand left out of the template
    hero->PickItem(PickableItems::WALLET);
    hero->handSide = Side::LEFT;
    // Six children are left, 0 to 5, so the key's index 6 is one past the last.
    hero->Hands[0]->child(6)->SetParent(nullptr);  // and the key out of the left
    hero->PickItem(PickableItems::KEY);
    // An ASSERT, because the lines below index the first two log entries.
    ASSERT_EQ(logs.Count(LogLevel::Warning), 2u);
    EXPECT_NE(logs.lines()[0].text.find("Hero"), std::string::npos);
    EXPECT_NE(logs.lines()[1].text.find("item 6"), std::string::npos);
}

TEST_F(CharacterTest, SlapsRecoilWhoeverIsSetAndNobodyOtherwise) {
    hero->SlapCharacter();
    EXPECT_TRUE(Recoiled());
    victim->ResetTrigger("Recoil");
    thug->SlapCharacter();
    EXPECT_TRUE(Recoiled());

    victim->ResetTrigger("Recoil");
    // Both must be cleared, as hero and thug each hold their own reference to the same victim.
    hero->slapee = nullptr;
    thug->slapee = nullptr;
    hero->SlapCharacter();
    thug->SlapCharacter();
    EXPECT_FALSE(Recoiled());
}

TEST_F(CharacterTest, AShotRecoilsAndShakesTheCameraWhenThereIsOne) {
    hero->ShootCharacter();  // no camera shaker in the scene
    EXPECT_TRUE(Recoiled());
    victim->ResetTrigger("Recoil");

    GameObject* camera = engine.scene().CreateObject("Main Camera");
    camera->transform().localPosition = {0, 0, -10};
    auto* shaker = camera->AddComponent<CamVibration>();
    shaker->movementNumber = 3;
    shaker->vibrateTime = 0.3f;
    shaker->offsetRange = 1;
    // Counted before the shot, so the test depends only on the one routine the shot adds.
    size_t before = engine.scene().routines().RunningCount();
    hero->ShootCharacter();
    EXPECT_TRUE(Recoiled());
    EXPECT_EQ(engine.scene().routines().RunningCount(), before + 1);
    // No frame has run since the shot, so the first movement must happen within the call itself.
    EXPECT_NE(camera->transform().position(), (Vec3{0, 0, -10}));

    // The shake belongs to the camera: the shooter leaving does not cut it short.
    level->SetActive(false);
    // Five frames are 0.625 s, well past the vibrateTime of 0.3; by then the routine must be gone
    // and the camera back at its starting point.
    engine.RunFrames(5);
    EXPECT_EQ(engine.scene().routines().RunningCount(), before);
    EXPECT_EQ(camera->transform().position(), (Vec3{0, 0, -10}));
}

TEST_F(CharacterTest, TradeShowsTheHiddenObjectAtTheAnchorKeepingItsWorldScale) {
    hero->TradeCharacter();
    GameObject* anchor = level->Find("Hero/Anchor");
    EXPECT_EQ(gift->parent(), anchor);
    EXPECT_TRUE(gift->activeInHierarchy());
    // A local position of zero puts the gift on the anchor at (3, 1), and a local rotation of zero
    // drops its own 30 degrees. To keep the world scale of 1 under a parent scaled by 2, its local
    // scale has to become 0.5.
    EXPECT_EQ(gift->transform().localPosition, (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(gift->transform().position().x, 3);
    EXPECT_FLOAT_EQ(gift->transform().position().y, 1);
    EXPECT_FLOAT_EQ(gift->transform().localRotation.ZDegrees(), 0);
    EXPECT_FLOAT_EQ(gift->transform().lossyScale().x, 1);
    EXPECT_FLOAT_EQ(gift->transform().lossyScale().y, 1);
}

TEST_F(CharacterTest, TurnOffSceneObjectHidesOnlyATappedPickup) {
    hero->TurnOffSceneObject();  // nothing tapped yet
    GameObject* pickup = level->Find("Pickup");
    EXPECT_TRUE(pickup->activeSelf());
    hero->currentGOInHand = pickup;
    hero->TurnOffSceneObject();
    EXPECT_FALSE(pickup->activeSelf());
}

TEST_F(CharacterTest, TriggerTextSaysANonEmptyLineInTheBalloon) {
    DialogueBoxUI* balloon = hero->dialogueBalloon.get();
    // An empty line must leave the balloon alone: the old text stays, and two frames later no
    // typing has begun.
    hero->TriggerText("");
    EXPECT_EQ(balloon->txtBalloon->text, "before");
    EXPECT_TRUE(balloon->canInteract);
    engine.RunFrames(2);
    EXPECT_FALSE(DialogueBoxUI::isTyping);

    hero->TriggerText("Hands up");
    EXPECT_EQ(balloon->CurrentDialogue(), "Hands up");
    engine.RunFrames(2);
    EXPECT_TRUE(DialogueBoxUI::isTyping);  // typed out like any line
}

TEST_F(CharacterTest, TheTimelineReachesEveryReactionByName) {
    level->Find("Pickup")->SetActive(true);
    // Without this the TurnOffSceneObject event would have nothing to hide, and " picked" would
    // never appear.
    hero->currentGOInHand = level->Find("Pickup");
    hero->anmtr->Play("Timeline");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 6; ++frame) {
        engine.Step();
        // Each frame is written as the sum of what shows, so an effect stays in the string until
        // something undoes it.
        seen.push_back(HandsShowing() + (Recoiled() ? " recoil" : "") + (gift->activeSelf() ? " gift" : "") +
                       (hero->dialogueBalloon->CurrentDialogue() == "Hey" ? " hey" : "") +
                       (level->Find("Pickup")->activeSelf() ? "" : " picked"));
    }
    // Frame 1 is 0.125 s and frame 6 is 0.75 s. Slap and shot together give the one change in
    // frame 2. The last entry starts with a space because the hand is empty by then.
    EXPECT_EQ(seen, (std::vector<std::string>{"R4", "R4 recoil", "R4 recoil gift", "R4 recoil gift hey",
                                              "R4 recoil gift hey picked", " recoil gift hey picked"}));
}

}  // namespace
}  // namespace mw::test
