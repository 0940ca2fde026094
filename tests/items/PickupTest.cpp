// Scene pickups tapped through the real pointer path, inside a real level
// loader, inventory and haptics manager, at frames of a quarter second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "feedback/VibrationManager.h"
#include "items/Inventory.h"
#include "items/ItemPickUp.h"
#include "items/ItemPickUpPidgeon.h"
#include "items/ItemPickup_Batteries.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/services/HapticsRecorder.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// Some defaults make a change visible: Option starts at -1 so that a chosen option 0 differs from
// none, and isShown starts true so that hiding a pickup shows. Of the beats, beat/two alone sets a
// number of items to pick up, which keeps a level waiting after the first one.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "level/timeline",
   "parameters": [{"name": "Option", "kind": "int", "default": -1}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}, {"name": "Finish", "kind": "bool"}],
   "layers": [{"states": [{"name": "Story"}]}]},
  {"type": "AnimatorController", "id": "pickup/anim",
   "parameters": [{"name": "Boing", "kind": "trigger"}, {"name": "isShown", "kind": "bool", "default": true},
                  {"name": "isActive", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}, {"name": "Dove_Flying"}]}, {"states": [{"name": "Idle"}]},
              {"states": [{"name": "Idle"}, {"name": "Dove_FlyAway"}]}]},
  {"type": "Sprite", "id": "look/template", "size": [1, 1]},
  {"type": "Sprite", "id": "icon/chips", "size": [1, 1]},
  {"type": "Sprite", "id": "icon/battery", "size": [1, 1]},
  {"type": "ScriptableItem", "id": "item/cap", "itemName": "Cap"},
  {"type": "ScriptableItem", "id": "item/hat", "itemName": "Hat"},
  {"type": "ScriptableItem", "id": "item/chips", "itemName": "Chips", "icon": "icon/chips"},
  {"type": "ScriptableItem", "id": "item/wallet", "itemName": "Wallet"},
  {"type": "ScriptableItem", "id": "item/dove", "itemName": "Dove"},
  {"type": "ScriptableItem", "id": "item/battery", "itemName": "Battery", "icon": "icon/battery"},
  {"type": "ScriptableLevel", "id": "beat/root"},
  {"type": "ScriptableLevel", "id": "beat/two", "noItemsToPickup": 2},
  {"type": "ScriptableLevel", "id": "beat/next"},
  {"type": "ScriptableLevel", "id": "beat/more"},
  {"type": "ScriptableLevel", "id": "beat/finish"},
  {"type": "ScriptableLevel", "id": "beat/wrong"},
  {"type": "ScriptableLevel", "id": "beat/wrongChips"}]})";

const char* kSlot = R"({"template": "slot", "root": {"name": "Slot",
    "components": [{"type": "Animator", "controller": "ui/shown"}, {"type": "ItemUI", "anmtr": ""}]}})";

// This inventory names no placeholders, since the tests here look at its list of items and not at
// the layout of the bar. The main camera is needed to turn object positions into touch positions.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Vibration", "components": [{"type": "VibrationManager"}]},
  {"name": "UI", "components": [{"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "inventoryHolder": "UI/HUD/Inventory",
                     "inventory": "UI/HUD/Inventory"}],
     "children": [{"name": "Inventory",
                   "components": [{"type": "Animator", "controller": "ui/shown"},
                                  {"type": "Inventory", "uiParent": "UI/HUD/Inventory/Bar", "uiItemTemplate": "slot",
                                   "allItems": ["item/cap", "item/hat", "item/chips", "item/wallet",
                                                "item/dove", "item/battery"]}],
                   "children": [{"name": "Bar"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]}})";

// One unit is 192 pixels, the world origin at the screen centre.
std::string Pickup(const char* name, float x, float y, const std::string& component) {
    // The component text is pasted in as the last entry of the list, so it must be one complete
    // JSON object. A position of -2 is written as -2.000000, which still parses as a number.
    // Pickups stand one unit apart so that a tap meets a single one.
    return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0],
      "components": [{"type": "BoxCollider2D"}, {"type": "Animator", "controller": "pickup/anim"},
                     {"type": "SpriteRenderer", "sprite": "look/template"}, )" +
           component + "]}";
}

// The four beats and the option value 5 all differ, so a test can tell from the level's state
// which branch a battery took.
std::string Battery(const char* name, float x) {
    return Pickup(name, x, -2, R"({"type": "ItemPickup_Batteries", "item": "item/battery", "spriteRenderer": ".",
        "interactable": true, "wrong": "beat/wrong", "more": "beat/more", "finish": "beat/finish",
        "wrongWhileChips": "beat/wrongChips", "chipsToCompare": "item/chips", "optionValue": 5})");
}

std::string LevelTemplate() {
    // totalPickups is 2 to match the two batteries; adding one here changes which is the last.
    // Wallet is left without interactable, and Hat without hideWhenPicked, because tests below
    // depend on those differences.
    return R"({"template": "level", "root": {"name": "Level",
    "components": [{"type": "Animator", "controller": "level/timeline"},
                   {"type": "Level", "anmtr": "", "rootScriptableLevel": "beat/root", "mainCharacter": "Hero",
                    "totalPickups": 2}],
    "children": [{"name": "Hero", "position": [0, 3, 0], "components": [{"type": "Character"}]}, )" +
           Pickup("Cap", -2, 0,
                  R"({"type": "ItemPickUp", "item": "item/cap", "interactable": true, "hideWhenPicked": true})") +
           ", " + Pickup("Hat", -1, 0, R"({"type": "ItemPickUp", "item": "item/hat", "interactable": true})") + ", " +
           Pickup("Chips", 0, 0, R"({"type": "ItemPickup_Chips", "item": "item/chips", "spriteRenderer": ".",
                                     "interactable": true, "nextScriptable": "beat/next"})") +
           ", " + Pickup("Wallet", 1, 0, R"({"type": "ItemPickup_Wallet", "item": "item/wallet"})") + ", " +
           Pickup("Dove", 2, 0, R"({"type": "ItemPickUpPidgeon", "item": "item/dove", "interactable": true,
                                    "hideWhenPicked": true})") +
           ", " + Battery("Battery1", -2) + ", " + Battery("Battery2", -1) + ", " +
           R"({"name": "Tee", "position": [1, -2, 0], "components": [{"type": "BoxCollider2D"}, {"type": "ItemPickup_Tee"}]}
    ]}})";
}

class PickupTest : public ::testing::Test {
protected:
    // A quarter second is exact in binary floating point, so four frames add up to exactly one
    // second and the delay checks can name the very frame.
    PickupTest() : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {}

    void SetUp() override {
        // The static instances outlive a test, so they are cleared before the new objects register
        // themselves. The vibration switch is static too and is turned on in case something left
        // it off.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        VibrationManager::Instance = nullptr;
        VibrationManager::vibrationsEnabled = true;
        Haptics::Set(&haptics);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/slot.json", kSlot);
        files.Add("content/game.json", kGame);
        files.Add("content/level.json", LevelTemplate());
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        engine.Step();  // the level of the saved number loads
        level = LevelManager::instance->currentLevel.get();
        ASSERT_NE(level, nullptr);
        // The tests need a level that is already running with its first beat set, and this is done
        // here by hand after the load.
        level->StartLevel();
        inventory = Inventory::Current();
        ASSERT_NE(inventory, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while the
    // recorder still exists.
    void TearDown() override { Haptics::Set(nullptr); }

    // A fresh game for the next case of a table.
    void Restart() {
        // Destruction takes effect at the end of a frame, so a step has to pass before SetUp
        // builds the new game and replaces the content. The haptics recorder is not emptied here,
        // so a case that counts plays must clear it.
        engine.scene().Destroy(root);
        engine.Step();
        SetUp();
    }

    GameObject* Obj(const char* name) const { return level->gameObject().Find(name); }
    template <class T>
    T* Pick(const char* name) const {
        // Asking for the base type also finds derived pickups, which is how the tests reach Wallet
        // and Dove as ItemPickUp.
        return Obj(name)->GetComponent<T>();
    }
    Animator* Anim(const char* name) const { return Obj(name)->GetComponent<Animator>(); }
    bool ColliderOn(const char* name) const { return Obj(name)->GetComponent<Collider2D>()->enabled(); }

    // A finger down over the object in one frame, up in the next.
    void Tap(const char* name) {
        // The position is projected at the moment of the tap, so the object must be on screen.
        // Pickups react to the finger going down, so one further frame has already run when this
        // returns, enough for effects that come a frame later.
        Vec3 p = Camera::main()->WorldToScreenPoint(Obj(name)->transform().position());
        engine.Get<InputSystem>()->queue().TouchDown(0, {p.x, p.y});
        engine.Step();
        engine.Get<InputSystem>()->queue().TouchUp(0, {p.x, p.y});
        engine.Step();
    }

    std::vector<std::string> Held() const {
        std::vector<std::string> out;
        for (const InventoryItem& e : inventory->items) out.push_back(e.scriptableItem->itemName);
        return out;
    }
    // Keeps the frame numbers of light impacts, so a test can check the spacing of the plays as
    // well as their number.
    std::vector<uint64_t> LightFrames() const {
        std::vector<uint64_t> out;
        for (const HapticPlay& p : haptics.played())
            if (p.type == HapticTypes::LightImpact) out.push_back(p.frame);
        return out;
    }
    int Option() const { return level->anmtr->GetInteger("Option"); }
    // Continue is a trigger, and the timeline's one-state controller has no transition to use it
    // up, so it can still be read frames after it was set.
    bool Continued() const { return level->anmtr->GetBool("Continue"); }
    const ScriptableLevel* Beat(const char* id) const { return content->Get<ScriptableLevel>(id); }

    // The store and the recorder are declared before the engine, so they are destroyed after it.
    TempStore temp;
    HapticsRecorder haptics;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    Level* level = nullptr;
    Inventory* inventory = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(PickupTest, ATapTakesTheItemOnceWithTwoLightHaptics) {
    level->useSideBarInventory = true;  // the pickup stays on screen, so a second tap can reach it
    // Taken before the tap: the next step handles the finger going down, and the first haptic
    // belongs to that frame.
    const uint64_t tapFrame = engine.clock().frame + 1;
    Tap("Cap");

    EXPECT_EQ(Held(), Names{"Cap"});
    EXPECT_EQ(LightFrames(), (std::vector<uint64_t>{tapFrame, tapFrame + 1}));  // 0.15 s apart: the next frame
    EXPECT_EQ(level->mainCharacter->currentGOInHand.get(), Obj("Cap"));
    EXPECT_FALSE(Pick<ItemPickUp>("Cap")->interactable);
    // The pickup is guarded twice after being taken, by the cleared flag and by the disabled
    // collider that keeps touches from reaching it.
    EXPECT_FALSE(ColliderOn("Cap"));
    EXPECT_TRUE(Anim("Cap")->GetBool("Boing"));
    EXPECT_FALSE(Anim("Cap")->GetBool("isShown"));  // hideWhenPicked
    EXPECT_TRUE(Anim("Hat")->GetBool("isShown"));
    EXPECT_EQ(level->noPickedUpItems, 1);

    // The second tap must add no haptic, item or count. The extra frames give a delayed second
    // haptic time to show up.
    haptics.Clear();
    Tap("Cap");
    engine.RunFrames(2);
    EXPECT_EQ(Held(), Names{"Cap"});
    EXPECT_TRUE(haptics.played().empty());
    EXPECT_EQ(level->noPickedUpItems, 1);

    // Without the side bar the inventory hides the taken object a frame later.
    level->useSideBarInventory = false;
    // The first frame of the tap takes the item and the second one hides the object, so no further
    // step is needed.
    Tap("Hat");
    EXPECT_FALSE(Obj("Hat")->activeSelf());
    EXPECT_EQ(Held(), (Names{"Cap", "Hat"}));
}

TEST_F(PickupTest, AWaitingLevelGoesOnOnceItsPickupsAreTaken) {
    // This beat asks for two items. After Cap the count is 1 of 2, so the level stays paused with
    // its timeline at speed 0, and Hat brings it to 2.
    level->rootScriptableLevel = Beat("beat/two");
    level->WaitForInputEvent();
    Tap("Cap");
    EXPECT_TRUE(level->paused);
    EXPECT_EQ(level->anmtr->speed, 0);

    Tap("Hat");
    EXPECT_FALSE(level->paused);
    EXPECT_EQ(level->anmtr->speed, 1);  // the wait's routine saw it and resumed the timeline
}

TEST_F(PickupTest, ChipsBranchOnlyWhenTheirPickupReleasesTheLevel) {
    struct Case {
        const char* root;
        bool branches;
    };
    for (const Case& c : {Case{"beat/root", true}, Case{"beat/two", false}}) {
        SCOPED_TRACE(c.root);
        Restart();
        // The root beat sets how many pickups release the level. With beat/root the chips alone
        // are enough and they branch with option 0; with beat/two the count is 1 of 2, so the
        // level stays paused and no branch is taken.
        level->rootScriptableLevel = Beat(c.root);
        level->paused = true;
        Tap("Chips");
        EXPECT_EQ(Held(), Names{"Chips"});
        EXPECT_EQ(level->paused, !c.branches);
        EXPECT_EQ(Option(), c.branches ? 0 : -1);
        EXPECT_EQ(Continued(), c.branches);
        // Without a branch the current beat is still beat/root, set when the level started.
        // Replacing rootScriptableLevel afterwards does not change it.
        EXPECT_EQ(level->currentScriptableLevel, c.branches ? Beat("beat/next") : Beat("beat/root"));
    }
}

TEST_F(PickupTest, TheLastBatteryBranchesWithOptionThreeAndFinishesASecondLater) {
    // One of two batteries: the level gets the battery's own option value, 5, and goes to the beat
    // for more.
    Tap("Battery1");
    EXPECT_EQ(level->currentPickups, 1);
    EXPECT_EQ(Option(), 5);
    EXPECT_EQ(level->currentScriptableLevel, Beat("beat/more"));
    // Eight frames are two seconds, twice the finishing delay, so this rules out that the first
    // battery started it.
    engine.RunFrames(8);
    EXPECT_FALSE(level->anmtr->GetBool("Finish"));

    // The delay runs on the level loader, so the battery going does not end it.
    Vec3 p = Camera::main()->WorldToScreenPoint(Obj("Battery2")->transform().position());
    // The tap is written out by hand because the battery has to be destroyed between finger down
    // and finger up. The finger up is still queued during the next checks, so what they see was
    // done by the down frame.
    engine.Get<InputSystem>()->queue().TouchDown(0, {p.x, p.y});
    engine.Step();
    engine.scene().Destroy(Obj("Battery2"));
    engine.Get<InputSystem>()->queue().TouchUp(0, {p.x, p.y});
    EXPECT_EQ(level->currentPickups, 2);
    // The last battery uses 3 in place of its own option value 5.
    EXPECT_EQ(Option(), 3);
    EXPECT_EQ(level->currentScriptableLevel, Beat("beat/finish"));
    EXPECT_EQ(Held(), (Names{"Battery", "Battery"}));
    // The delay counts from the down frame: three frames make 0.75 s, too early, and the fourth
    // reaches the full second.
    engine.RunFrames(3);  // 0.75 s
    EXPECT_FALSE(level->anmtr->GetBool("Finish"));
    engine.Step();  // 1 s
    EXPECT_TRUE(level->anmtr->GetBool("Finish"));
}

TEST_F(PickupTest, ABatteryThatMayNotBeTakenBranchesToAWrongBeat) {
    struct Case {
        const char* name;
        bool holdsChips;
        bool paused;
        bool pausedAfter;
        int option;
        const char* beat;
    };
    // Held chips decide first, and then the level is released even though it was waiting. Without
    // chips the pause decides: a running level branches to the wrong beat, and a waiting one keeps
    // its option at -1 and its current beat.
    const Case cases[] = {
        {"chips held: released and sent to the chips beat", true, true, false, 2, "beat/wrongChips"},
        {"no chips, running: the wrong beat", false, false, false, 2, "beat/wrong"},
        {"no chips, waiting: ignored by the level", false, true, true, -1, "beat/root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The chips go straight into the inventory and not through a tap, so the level's count of
        // picked items is still 0 at the end.
        if (c.holdsChips) inventory->AddInventoryItem(content->Get<ScriptableItem>("item/chips"), nullptr, true, true);
        // Clearing the flag refuses the pickup but leaves the collider on, so the tap still
        // arrives and can cause the wrong branch.
        Pick<ItemPickup_Batteries>("Battery1")->interactable = false;
        level->paused = c.paused;
        haptics.Clear();
        Tap("Battery1");
        EXPECT_EQ(level->paused, c.pausedAfter);
        EXPECT_EQ(Option(), c.option);
        EXPECT_EQ(level->currentScriptableLevel, Beat(c.beat));
        // Nothing is taken and the battery stays tappable.
        EXPECT_EQ(inventory->items.size(), c.holdsChips ? 1u : 0u);
        EXPECT_EQ(level->currentPickups, 0);
        EXPECT_EQ(level->noPickedUpItems, 0);
        EXPECT_TRUE(haptics.played().empty());
        EXPECT_TRUE(ColliderOn("Battery1"));
    }
}

TEST_F(PickupTest, TheWalletReleasesAWaitingLevelOnEveryTap) {
    level->rootScriptableLevel = Beat("beat/two");  // so that taking it does not release the level by itself
    level->paused = true;
    // Wallet starts out not interactable, so this tap releases the level without taking anything.
    Tap("Wallet");
    EXPECT_FALSE(level->paused);
    EXPECT_TRUE(Held().empty());

    level->paused = true;
    Pick<ItemPickUp>("Wallet")->interactable = true;
    Tap("Wallet");
    EXPECT_FALSE(level->paused);
    // Now the item is taken, but 1 of the 2 needed would not release the level, so the release
    // comes from the wallet's own handling of the tap.
    EXPECT_EQ(Held(), Names{"Wallet"});
    EXPECT_EQ(level->noPickedUpItems, 1);
}

TEST_F(PickupTest, TheDoveFliesAwayInsteadOfBouncing) {
    // With the side bar on, the inventory leaves the tapped object active, so its animator can
    // still be examined after the tap.
    level->useSideBarInventory = true;
    Tap("Dove");
    Animator* a = Anim("Dove");
    EXPECT_EQ(Held(), Names{"Dove"});
    EXPECT_EQ(LightFrames().size(), 2u);
    EXPECT_FALSE(ColliderOn("Dove"));
    EXPECT_FALSE(Pick<ItemPickUp>("Dove")->interactable);
    // The flight uses two layers at once, the flying state on layer 0 and the departure on layer
    // 2, while layer 1 stays idle. Reordering the layers in the controller would break this.
    EXPECT_EQ(a->GetCurrentStateName(0), "Dove_Flying");
    EXPECT_EQ(a->GetCurrentStateName(1), "Idle");
    EXPECT_EQ(a->GetCurrentStateName(2), "Dove_FlyAway");
    EXPECT_FALSE(a->GetBool("Boing"));
    EXPECT_TRUE(a->GetBool("isShown"));  // hideWhenPicked is not the dove's
    // Unlike the cap, the dove is not put in the character's hand, though it counts as a picked
    // item like the others.
    EXPECT_FALSE(level->mainCharacter->currentGOInHand);
    EXPECT_EQ(level->noPickedUpItems, 1);
}

TEST_F(PickupTest, TheDoveHidesTheInventoryBarTwoSecondsAfterItIsAsked) {
    Animator* bar = UIManager::instance->gameplayWindow->inventoryHolder.get();
    // The bar is shown first, since a bar that was already hidden would pass the last check
    // without the call doing anything.
    bar->SetBool("isShown", true);
    Pick<ItemPickUpPidgeon>("Dove")->StartHideInventory();
    // Seven frames are 1.75 s, just short of the delay, and the eighth completes the two seconds.
    engine.RunFrames(7);
    EXPECT_TRUE(bar->GetBool("isShown"));
    engine.Step();
    EXPECT_FALSE(bar->GetBool("isShown"));
}

TEST_F(PickupTest, PickupsShowTheirItemIconExceptBatteries) {
    // All the pickups start with the same template sprite, so a changed sprite means the item's
    // icon was applied. The battery names a renderer and its item has an icon, yet it keeps the
    // template look.
    auto sprite = [&](const char* name) { return Obj(name)->GetComponent<SpriteRenderer>()->sprite; };
    EXPECT_EQ(sprite("Chips"), content->Get<Sprite>("icon/chips"));
    EXPECT_EQ(sprite("Battery1"), content->Get<Sprite>("look/template"));
    EXPECT_EQ(sprite("Cap"), content->Get<Sprite>("look/template"));  // no renderer named
}

TEST_F(PickupTest, TheTimelineActivatesEveryActivePickup) {
    Obj("Hat")->SetActive(false);
    // isActive starts false, so the flags come from this call. Hat was deactivated beforehand and
    // must be passed over.
    level->ActivateLevelInteractables();
    for (const char* name : {"Cap", "Chips", "Wallet", "Dove", "Battery1", "Battery2"})
        EXPECT_TRUE(Anim(name)->GetBool("isActive")) << name;
    EXPECT_FALSE(Anim("Hat")->GetBool("isActive"));
}

TEST_F(PickupTest, TheTeeTakesTapsAndDoesNothing) {
    // The tee has a collider and so can be hit, but this tap must leave no item, haptic or
    // Continue trigger behind.
    Tap("Tee");
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(haptics.played().empty());
    EXPECT_FALSE(Continued());
}

TEST(PickupLevelPosition, DividesByOneLessThanTheTemplatesAndIsZeroWithOne) {
    struct Case {
        int level, templates;
        float position;
    };
    // The results fit a remainder by templates - 1: 5 with 3 templates is 5 mod 2 = 1, and 6 with
    // 4 is 6 mod 3 = 0. For -1 the C++ remainder by 2 would be -1, but the position must be 1.
    // With one template the divisor would be 0, so that case has to be caught before dividing.
    const Case cases[] = {
        {5, 3, 1}, {4, 3, 0}, {0, 3, 0}, {7, 4, 1}, {6, 4, 0}, {-1, 3, 1},
        {0, 1, 0}, {7, 1, 0},  // one template: no division, the only position
        {3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemPickup_Batteries::LevelPosition(c.level, c.templates), c.position)
            << c.level << " of " << c.templates;
}

}  // namespace
}  // namespace mw::test
