// Inventory items dragged from their slots onto targets, through the real
// canvas press, touch gestures and physics contacts, inside a real level
// loader, inventory, haptics manager and SQLite store, at 0.05 s frames with
// one physics step each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "feedback/VibrationManager.h"
#include "items/Draggable_Option.h"
#include "items/Inventory.h"
#include "items/ItemDraggable.h"
#include "items/ItemPickUp.h"
#include "items/ItemUI.h"
#include "platform/camera/Camera.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/outline/Outline.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/services/MemoryEventLog.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/DialogueBoxUI.h"
#include "ui/Reminder.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// Option starts at -1, which the tests read as no branch taken. beat/root allows the six items;
// beat/closed and beat/next list none, so switching the current beat to one of them makes an
// otherwise right drop not allowed.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "balloon/anim",
   "parameters": [{"name": "isShown", "kind": "bool"}, {"name": "isThought", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "level/timeline",
   "parameters": [{"name": "Option", "kind": "int", "default": -1}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}],
   "layers": [{"states": [{"name": "Story"}]}]},
  {"type": "Sprite", "id": "icon/chips", "size": [1, 1]},
  {"type": "ScriptableItem", "id": "item/chips", "itemName": "Chips", "icon": "icon/chips", "draggableTemplate": "drag/chips"},
  {"type": "ScriptableItem", "id": "item/bone", "itemName": "Bone", "draggableTemplate": "drag/bone"},
  {"type": "ScriptableItem", "id": "item/badge", "itemName": "Badge", "draggableTemplate": "drag/badge"},
  {"type": "ScriptableItem", "id": "item/battery", "itemName": "Battery", "draggableTemplate": "drag/battery"},
  {"type": "ScriptableItem", "id": "item/taser", "itemName": "Taser", "draggableTemplate": "drag/taser"},
  {"type": "ScriptableItem", "id": "item/wallet", "itemName": "Wallet", "draggableTemplate": "drag/wallet"},
  {"type": "ScriptableLevel", "id": "beat/root",
   "itemsAllowed": ["item/chips", "item/bone", "item/badge", "item/battery", "item/taser", "item/wallet"]},
  {"type": "ScriptableLevel", "id": "beat/closed"},
  {"type": "ScriptableLevel", "id": "beat/next"}]})";

// A dragged object at full speed (5 units a step): it reaches the finger in
// the step after it moves. Targets: the main character first, then the cop.
std::string Drag(const char* id, const char* name, const char* type, const char* extra = "") {
    // The name has to start with "Draggable_": its first 10 characters are cut off to make the
    // decision event, so "Draggable_Badge" becomes "Badge". extra is pasted inside the dragged
    // component's JSON object, after interactions, and so must begin with a comma.
    return std::string(R"({"template": ")") + id + R"(", "root": {"name": ")" + name + R"(",
      "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "isTrigger": true}, {"type": "SpriteRenderer"},
                     {"type": ")" + type + R"(", "rbody": ".", "speed": 100, "limitZ": 10, "spriteRenderer": ".",
                      "interactions": [{"collisionTag": "MC"}, {"collisionTag": "Cop"}])" + extra + "}]}}";
}

// Pressing the icon starts the drag, as the slot template binds it.
const char* kSlot = R"({"template": "slot", "root": {"name": "Slot",
  "components": [{"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [150, 150]},
                 {"type": "Animator", "controller": "ui/shown"}, {"type": "ItemUI", "icon": "Icon", "anmtr": ""}],
  "children": [{"name": "Icon", "components": [{"type": "Image"},
    {"type": "PointerTrigger", "onPointerDown": [{"target": "", "component": "ItemUI", "op": "ShowDraggable"}]}]}]}})";

// The hint is named by a full path from the root, so the object has to sit directly under UI/HUD,
// where Game() pastes it.
std::string ReminderObject(const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Reminder", "delay": 2,
      "reminder": "UI/HUD/)" + name + R"(/Hint"}], "children": [{"name": "Hint", "active": false}]})";
}

// LevelManager has a single root level, so a saved number such as 12 still loads it, at position
// 0, while the decision events carry 012.
std::string Game() {
    return R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "Vibration", "components": [{"type": "VibrationManager"}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "inventoryHolder": "UI/HUD/Inventory",
                     "inventory": "UI/HUD/Inventory", "inventoryReminder_Wallet": "UI/HUD/WalletReminder",
                     "inventoryReminder_Chips": "UI/HUD/ChipsReminder"}],
     "children": [{"name": "Inventory",
                   "components": [{"type": "Animator", "controller": "ui/shown"},
                                  {"type": "Inventory", "uiParent": "UI/HUD/Inventory/Bar", "uiItemTemplate": "slot",
                                   "allItems": ["item/chips", "item/bone", "item/badge", "item/battery",
                                                "item/taser", "item/wallet"]}],
                   "children": [{"name": "Bar"}]}, )" +
           ReminderObject("WalletReminder") + ", " + ReminderObject("ChipsReminder") + R"(]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]}})";
}

// Hero covers x -1..1 and Cop x 1..3, both at y 2..4; a dragged object at
// (1, 3) overlaps both. One unit is 192 pixels, the origin at the centre.
const char* kLevel = R"({"template": "level", "root": {"name": "Level",
  "components": [{"type": "Animator", "controller": "level/timeline"},
                 {"type": "Level", "anmtr": "", "rootScriptableLevel": "beat/root", "mainCharacter": "Hero",
                  "levelTutorial": "Tutorial"}],
  "children": [
    {"name": "Hero", "tag": "MC", "position": [0, 3, 0],
     "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "Outline", "enabled": false},
                    {"type": "Character", "dialogueBalloon": "Hero/Balloon", "Hands": ["Hero/Hand"]}],
     "children": [{"name": "Balloon", "components": [{"type": "Animator", "controller": "balloon/anim"},
                                                     {"type": "DialogueBoxUI", "anim": "."}]},
                  {"name": "Hand", "children": [{"name": "Wallet", "active": false}, {"name": "Chips", "active": false},
                     {"name": "Tee", "active": false}, {"name": "Feather", "active": false},
                     {"name": "Taser", "active": false}, {"name": "Batteries", "active": false},
                     {"name": "Key", "active": false}]}]},
    {"name": "Cop", "tag": "Cop", "position": [2, 3, 0],
     "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "Outline", "enabled": false}]},
    {"name": "Tutorial", "components": [{"type": "Tutorial", "elements": ["Tutorial/Hint"]}],
     "children": [{"name": "Hint"}]},
    {"name": "Pickup", "position": [-4, 0, 0], "components": [{"type": "BoxCollider2D"},
                                                             {"type": "ItemPickUp", "item": "item/bone"}]}]}})";

const Vec3 kOnHero{0, 3, 0};
// Right of the cop's centre at x 2: 2.8 is 1.8 units from the hero's edge at x 1, so the object
// touches the cop alone.
const Vec3 kOnCop{2.8f, 3, 0};
const Vec3 kOnBoth{1, 3, 0};
const Vec3 kOnNothing{0, 0, 0};

class DragTest : public ::testing::Test {
public:  // the case tables' functions reach in
    // A frame and a physics step both last 0.05 s, so one Step() is one of each and times turn
    // into frame counts: 0.15 s is 3 frames, 1 s is 20.
    DragTest() : engine(EngineConfig{.frameTime = 0.05f, .fixedDeltaTime = 0.05f, .maxFrameTime = 1}) {}

    void SetUp() override { Load(0); }
    void TearDown() override {
        // The sinks are members of this fixture and die with it, so the global pointers to them
        // are cleared first.
        Haptics::Set(nullptr);
        EventLog::Set(nullptr);
    }

    // Builds a whole game from content in memory and brings it into the level. The order matters:
    // the statics are cleared and the sinks set before an object of the new game exists, and the
    // level number is saved before the game is instantiated, since the next step loads the level
    // it names.
    void Load(int savedLevel) {
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        VibrationManager::Instance = nullptr;
        VibrationManager::vibrationsEnabled = true;
        Haptics::Set(&haptics);
        EventLog::Set(&events);
        SaveManager::SaveCurrentLevel(savedLevel);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/slot.json", kSlot);
        files.Add("content/game.json", Game());
        files.Add("content/level.json", kLevel);
        files.Add("content/drag/chips.json", Drag("drag/chips", "Draggable_Chips", "Draggable_Chips"));
        files.Add("content/drag/bone.json", Drag("drag/bone", "Draggable_Bone", "ItemDraggable"));
        files.Add("content/drag/badge.json", Drag("drag/badge", "Draggable_Badge", "Draggable_Option",
                                                  R"(, "optionValue": 2, "nextScriptable": "beat/next")"));
        files.Add("content/drag/battery.json",
                  Drag("drag/battery", "Draggable_Battery", "Draggable_Batterries",
                       R"(, "optionValue": 4, "nextScriptable": "beat/next", "levelsAllowed": [0])"));
        files.Add("content/drag/taser.json", Drag("drag/taser", "Draggable_Taser", "Draggable_Taser",
                                                  R"(, "optionValue": 3, "nextScriptable": "beat/next")"));
        files.Add("content/drag/wallet.json", Drag("drag/wallet", "Draggable_Wallet", "Draggable_Wallet"));
        auto loaded = Content::Load(files, "content");
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        // Kept in the fixture, since Item() hands out pointers into it while the test runs.
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        engine.Step();  // the level of the saved number loads
        level = LevelManager::instance->currentLevel.get();
        ASSERT_NE(level, nullptr);
        level->StartLevel();
        inventory = Inventory::Current();
        ASSERT_NE(inventory, nullptr);
        hero = level->mainCharacter.get();
        engine.Step();
        // Whatever loading and starting the level recorded is dropped, so the tests count from
        // zero.
        haptics.Clear();
        events.Clear();
    }
    // Starts a fresh game on the same engine. The old root is destroyed and the engine stepped, so
    // that the removal has taken effect, before Load replaces the content the old objects were
    // built from. A slot or dragged object taken before the call is gone after it.
    void Reload(int savedLevel) {
        engine.scene().Destroy(root);
        engine.Step();
        Load(savedLevel);
    }

    const ScriptableItem* Item(const char* id) const { return content->Get<ScriptableItem>(id); }
    // A slot shown at once, `x` pixels right of the others.
    ItemUI* Add(const char* id, float x = 0) {
        inventory->AddInventoryItem(Item(id), nullptr, true, true);
        ItemUI* slot = inventory->items.back().uiItem->GetComponent<ItemUI>();
        // Slots are 150 wide and start at the same place, so a test with a second slot shifts one
        // by 300 to press the one it means.
        slot->GetComponent<RectTransform>()->anchoredPosition.x = x;
        return slot;
    }
    static ItemDraggable* Dragged(ItemUI* slot) { return slot->draggable.get(); }
    static Vec2 Screen(Vec3 world) { return Camera::main()->WorldToScreenPoint(world).xy(); }
    static Vec2 ScreenOf(ItemUI* slot) { return slot->GetComponent<RectTransform>()->ScreenPosition(); }

    InputQueue& queue() { return engine.Get<InputSystem>()->queue(); }
    // Queued input is read in the next step, so a press, a move or a release takes one frame each.
    // These helpers use finger 0 throughout.
    void Press(ItemUI* slot) {
        queue().TouchDown(0, ScreenOf(slot));
        engine.Step();
    }
    void MoveTo(Vec3 world) {
        queue().TouchMove(0, Screen(world));
        engine.Step();
    }
    void Release() {
        queue().TouchUp(0);
        engine.Step();
    }
    // Press the slot, go to `world`, let the object arrive there, lift.
    void DragTo(ItemUI* slot, Vec3 world) {
        Press(slot);
        MoveTo(world);
        // The body reaches the finger one step after the move, and a drop without contact is a
        // miss. The four steps of this method are why tests expect the drop at the current frame
        // plus 4.
        engine.Step();
        Release();
    }

    std::vector<std::string> Held() const {
        std::vector<std::string> out;
        for (const InventoryItem& e : inventory->items) out.push_back(e.scriptableItem->itemName);
        return out;
    }
    std::vector<uint64_t> Frames(HapticTypes type) const {
        std::vector<uint64_t> out;
        for (const HapticPlay& p : haptics.played())
            if (!p.transient && p.type == type) out.push_back(p.frame);
        return out;
    }
    std::vector<std::string> CustomEvents() const {
        std::vector<std::string> names;
        const std::string key = "\"name\":\"";
        for (const std::string& l : events.lines()) {
            if (l.find("\"kind\":\"custom\"") == std::string::npos) continue;
            // The name is cut from the raw line, from behind its key up to the next quote, for
            // example 012_1_Chips. A custom line is taken to hold that key.
            size_t at = l.find(key) + key.size();
            names.push_back(l.substr(at, l.find('"', at) - at));
        }
        return names;
    }
    DialogueBoxUI* Balloon() const { return hero->dialogueBalloon.get(); }
    // isShown alone would also pass for a spoken line, so the thought flag and the text are
    // checked with it.
    bool Thinking() const {
        Animator* a = Balloon()->anim.get();
        return a->GetBool("isShown") && a->GetBool("isThought") && Balloon()->currentDialogue == "Not useful right now";
    }
    bool Lit(const char* name) const { return level->gameObject().Find(name)->GetComponent<Outline>()->IsDrawn(); }
    // The slot back in the bar, pressable, its object hidden on it.
    static void ExpectRestored(ItemUI* slot) {
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->gameObject().activeSelf());
        EXPECT_FALSE(slot->gameObject().IsDestroyPending());
        EXPECT_TRUE(slot->icon->raycastTarget);
        ItemDraggable* d = Dragged(slot);
        ASSERT_NE(d, nullptr);
        // Between drags the object is kept and shrunk to nothing rather than destroyed, so the
        // next press can use it again.
        EXPECT_EQ(d->transform().localScale, (Vec3{0, 0, 0}));
        EXPECT_FALSE(d->interacted);
        EXPECT_FALSE(d->isSubscribed);
    }
    int Option() const { return level->anmtr->GetInteger("Option"); }

    // Declared before the engine, so the store is there before the engine is built and remains
    // until it is gone.
    TempStore temp;
    HapticsRecorder haptics;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    // These four point into the running game, which owns them; Load sets them anew, so none may be
    // kept in a local across a Reload.
    GameObject* root = nullptr;
    Level* level = nullptr;
    Inventory* inventory = nullptr;
    Character* hero = nullptr;
};

using Names = std::vector<std::string>;

// Compares x and y to a thousandth of a unit; depth is ignored.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "y " << a.y;
    EXPECT_NEAR(a.y, b.y, 1e-3) << "x " << a.x;
}

TEST_F(DragTest, DragFollowsTheFingerFrameByFrameWithASoftTickEveryThirdOfASecond) {
    ItemUI* slot = Add("item/bone");
    ItemDraggable* d = Dragged(slot);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject().parent(), nullptr);  // at the scene root, not under the UI
    EXPECT_EQ(d->transform().localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(d->mySpawner.get(), slot);
    const Vec3 slotPoint = slot->GetComponent<RectTransform>()->WorldPosition();
    ExpectNear(d->transform().position(), slotPoint);
    d->speed = 10;  // half a unit a step

    Press(slot);
    EXPECT_TRUE(d->isSubscribed);
    EXPECT_EQ(d->transform().localScale, Vec3::One());
    EXPECT_FALSE(slot->icon->raycastTarget);
    EXPECT_TRUE(slot->anmtr->GetBool("isShown"));
    ExpectNear(d->transform().position(), slotPoint);

    // The finger jumps 2 units up; the body closes in by 0.5 a step, then rests.
    const Vec3 goal = slotPoint + Vec3{0, 2, 0};
    MoveTo(goal);
    // MoveTo already ran one step, so the first check expects 0.5. The positions are 0.5, 1, 1.5
    // and 2 units above the slot; min(step, 4) holds the fifth at 2, which shows there is no
    // overshoot.
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        ExpectNear(d->transform().position(), slotPoint + Vec3{0, 0.5f * std::min(step, 4), 0});
        engine.Step();
    }
    // An offset keeps the object that far from the finger.
    d->offset = {0.5f, 0, 0};
    engine.Step();
    ExpectNear(d->transform().position(), goal + Vec3{0.5f, 0, 0});

    // Held 1 s from the press: soft ticks at 0.3, 0.6 and 0.9 s (frames 6, 12, 18).
    const uint64_t pressFrame = engine.clock().frame - 7;
    // 7 + 13 = 20 frames, or 1 s. The ticks fall on frames 6, 12 and 18 counted with the press as
    // 1, hence +5, +11 and +17; the next, at +23, is still to come.
    engine.RunFrames(13);
    EXPECT_EQ(Frames(HapticTypes::SoftImpact),
              (std::vector<uint64_t>{pressFrame + 5, pressFrame + 11, pressFrame + 17}));
}

TEST_F(DragTest, AMissPutsTheItemBackWithNoHapticNoThoughtAndKeepsIt) {
    ItemUI* slot = Add("item/bone");
    Press(slot);
    slot->willDisable = true;  // the slot template hides the slot for the drag
    // The slot is switched off during the drag, so the miss has to bring it back as well as shrink
    // the object.
    slot->Disable();
    EXPECT_FALSE(slot->gameObject().activeSelf());
    MoveTo(kOnNothing);
    engine.Step();
    haptics.Clear();
    Release();

    ExpectRestored(slot);
    EXPECT_FALSE(slot->willDisable);
    EXPECT_TRUE(Frames(HapticTypes::LightImpact).empty());
    EXPECT_TRUE(Balloon()->currentDialogue.empty());
    EXPECT_EQ(Held(), Names{"Bone"});
    EXPECT_TRUE(CustomEvents().empty());

    // The next press drags it again.
    Press(slot);
    EXPECT_TRUE(Dragged(slot)->isSubscribed);
    EXPECT_EQ(Dragged(slot)->transform().localScale, Vec3::One());
}

TEST_F(DragTest, LeavingOneOfTwoTargetsClearsTheHitAndTheDropMisses) {
    ItemUI* slot = Add("item/bone");
    Press(slot);
    MoveTo(kOnBoth);
    engine.Step();
    EXPECT_TRUE(Lit("Hero"));
    EXPECT_TRUE(Lit("Cop"));
    EXPECT_EQ(Dragged(slot)->CurrentInteractionTag(), "Cop");  // entered last

    // The object leaves the cop but remains over the hero. One hit is remembered, the one entered
    // last, and leaving the cop clears it without falling back to the hero, although his outline
    // stays lit.
    MoveTo(kOnHero);
    engine.Step();
    EXPECT_TRUE(Lit("Hero"));
    EXPECT_FALSE(Lit("Cop"));
    EXPECT_FALSE(Dragged(slot)->interacted);  // still over the hero, but the hit is gone
    haptics.Clear();
    Release();
    ExpectRestored(slot);
    EXPECT_TRUE(Frames(HapticTypes::LightImpact).empty());
    EXPECT_TRUE(Balloon()->currentDialogue.empty());
    engine.Step();
    EXPECT_FALSE(Lit("Hero"));  // hidden at scale 0, it touches nothing
}

// Every drop on a listed target that is not right: two light haptics 0.15 s
// apart, the thought for balloonTime, the item back in its slot.
TEST_F(DragTest, WrongDropsGiveTwoLightHapticsAndTheThoughtAndKeepTheItem) {
    // prepare runs after the slot is added and before the drag. It is a plain function pointer, so
    // its lambdas can capture nothing and get the fixture as an argument.
    struct Case {
        const char* name;
        const char* item;
        Vec3 where;
        void (*prepare)(DragTest&, ItemUI*);
    };
    // The rows differ in what makes the drop wrong: the bone is a plain item with no right target;
    // the badge lands on the cop, or in a beat that allows nothing; the battery lacks the taser in
    // the hand, or meets a level position other than its own; the chips land on the cop.
    const Case cases[] = {
        {"PlainItemOnTheHero", "item/bone", kOnHero, nullptr},
        {"OptionOnTheCop", "item/badge", kOnCop, nullptr},
        {"OptionNotAllowedNow", "item/badge", kOnHero,
         [](DragTest& t, ItemUI*) { t.level->currentScriptableLevel = t.content->Get<ScriptableLevel>("beat/closed"); }},
        {"BatteryWithoutTheTaser", "item/battery", kOnHero, nullptr},
        {"BatteryInAnotherLevelPosition", "item/battery", kOnHero,
         [](DragTest& t, ItemUI* s) {
             // The taser is in hand here, so the position is the one thing left to refuse: the
             // level is at 0 and the object now allows 1.
             t.hero->currentPickableItem = PickableItems::TASER;
             Dragged(s)->levelsAllowed = {1};
         }},
        {"ChipsOnTheCop", "item/chips", kOnCop, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game per case; otherwise the thought, haptics and inventory of the case before
        // would be counted.
        Reload(0);
        ItemUI* slot = Add(c.item);
        if (c.prepare) c.prepare(*this, slot);
        const uint64_t dropFrame = engine.clock().frame + 4;
        DragTo(slot, c.where);

        EXPECT_EQ(Frames(HapticTypes::LightImpact), (std::vector<uint64_t>{dropFrame}));
        EXPECT_TRUE(Thinking());
        ExpectRestored(slot);
        EXPECT_EQ(Held().size(), 1u);
        EXPECT_TRUE(CustomEvents().empty());
        EXPECT_EQ(level->noGivenItems, 0);
        EXPECT_EQ(Option(), -1);

        engine.RunFrames(3);  // 0.15 s
        EXPECT_EQ(Frames(HapticTypes::LightImpact), (std::vector<uint64_t>{dropFrame, dropFrame + 3}));
        // 3 + 16 = 19 frames after the drop is 0.95 s, so the thought is still there; the next
        // step makes 20, or 1 s, and ends it.
        engine.RunFrames(16);
        EXPECT_TRUE(Thinking());  // 0.95 s
        engine.Step();
        EXPECT_FALSE(Balloon()->anim->GetBool("isShown"));  // 1 s
    }
}

// Right drops use the item up: two light haptics, the decision event with the
// object's name past its 10-character prefix, slot and object gone.
TEST_F(DragTest, RightDropsSendTheDecisionEventAndUseTheItemUp) {
    struct Case {
        const char* name;
        const char* item;
        void (*prepare)(DragTest&);
        const char* event;
        int option;  // the branch taken, -1 none
    };
    // The chips are dropped while the level is paused, waiting for them; the badge needs nothing
    // prepared, as the starting beat allows it; the battery needs the taser in the hand.
    const Case cases[] = {
        {"Chips", "item/chips", [](DragTest& t) { t.level->paused = true; }, "012_1_Chips", -1},
        {"Option", "item/badge", nullptr, "012_1_Badge", 2},
        {"BatteryWithTheTaserInHand", "item/battery",
         [](DragTest& t) {
             t.hero->PickItem(PickableItems::TASER);
             // These two fields are what a taser drop leaves on the hero, so the battery meets the
             // same state as in play.
             t.hero->willReturnHeldItem = true;
             t.hero->returnedItem = t.Item("item/taser");
         },
         "012_1_Battery", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The battery's levelsAllowed lists 0, yet it is accepted with 12 saved: the check is by
        // position in the list of root levels, not by the saved number.
        Reload(12);
        Add("item/bone", 300);
        ItemUI* slot = Add(c.item);
        // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
        Ref<ItemUI> slotRef(slot);
        Ref<ItemDraggable> dragged(Dragged(slot));
        if (c.prepare) c.prepare(*this);
        const uint64_t dropFrame = engine.clock().frame + 4;
        DragTo(slot, kOnHero);

        EXPECT_EQ(CustomEvents(), Names{c.event});
        EXPECT_EQ(level->noGivenItems, 1);
        EXPECT_EQ(Held(), Names{"Bone"});
        EXPECT_FALSE(slotRef);
        EXPECT_FALSE(dragged);
        // Just the first of the two haptics has come by now; the second follows 3 frames later.
        EXPECT_EQ(Frames(HapticTypes::LightImpact), (std::vector<uint64_t>{dropFrame}));
        EXPECT_TRUE(Balloon()->currentDialogue.empty());
        EXPECT_FALSE(UIManager::instance->gameplayWindow->inventoryHolder->GetBool("isShown"));
        EXPECT_EQ(Option(), c.option);
        EXPECT_FALSE(Lit("Hero"));
    }
    // The chips also released the level and made the pickups tappable.
    Reload(0);
    level->paused = true;
    DragTo(Add("item/chips"), kOnHero);
    EXPECT_FALSE(level->paused);
    EXPECT_TRUE(level->gameObject().Find("Pickup")->GetComponent<ItemPickUp>()->interactable);
    // The battery kept the taser.
    Reload(0);
    hero->PickItem(PickableItems::TASER);
    hero->willReturnHeldItem = true;
    hero->returnedItem = Item("item/taser");
    DragTo(Add("item/battery"), kOnHero);
    // Capture starts after the drop, so it hears the clearing of the hands alone. Were the taser
    // still marked for return, "Hey" would be logged and the taser put back in the inventory.
    LogCapture log;
    hero->TurnOffItemsInHand();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Hey"));
    EXPECT_TRUE(Held().empty());
}

TEST_F(DragTest, TheTaserGoesToTheHandAndComesBackWithHeyWhenTheHandsAreCleared) {
    Add("item/bone", 300);
    ItemUI* slot = Add("item/taser");
    Ref<ItemUI> slotRef(slot);
    // The enum value is used as an index among the hand's children, so their order in kLevel has
    // to match PickableItems; the taser is the child at index 4.
    GameObject* taserInHand = hero->Hands[0]->child(static_cast<size_t>(PickableItems::TASER));
    DragTo(slot, kOnHero);

    EXPECT_FALSE(slotRef);
    EXPECT_EQ(Held(), Names{"Bone"});
    EXPECT_EQ(hero->currentPickableItem, PickableItems::TASER);
    EXPECT_TRUE(taserInHand->activeSelf());
    // The mark that makes the hero give the taser back when his hands are next cleared; a right
    // battery drop takes it away.
    EXPECT_TRUE(hero->willReturnHeldItem);
    EXPECT_EQ(hero->returnedItem, Item("item/taser"));
    EXPECT_EQ(Option(), 3);
    // Lent, not given: no haptic, no decision event, no count.
    EXPECT_TRUE(Frames(HapticTypes::LightImpact).empty());
    EXPECT_TRUE(CustomEvents().empty());
    EXPECT_EQ(level->noGivenItems, 0);

    LogCapture log;
    // Picking something else up clears the hand first, which gives the taser back: it goes to the
    // end of the inventory, after the bone.
    hero->PickItem(PickableItems::WALLET);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Hey"));
    EXPECT_EQ(hero->currentPickableItem, PickableItems::WALLET);
    EXPECT_FALSE(taserInHand->activeSelf());
    EXPECT_EQ(Held(), (Names{"Bone", "Taser"}));
    hero->TurnOffItemsInHand();  // the mark is spent: no second taser
    EXPECT_EQ(Held(), (Names{"Bone", "Taser"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // The taser given back is a working slot with its own dragged object.
    engine.RunFrames(2);
    ItemUI* back = inventory->items.back().uiItem->GetComponent<ItemUI>();
    ASSERT_NE(Dragged(back), nullptr);
    back->gameObject().SetActive(true);
    DragTo(back, kOnNothing);
    ExpectRestored(back);
}

// The taser and the wallet let go over a listed target other than the hero
// stay there at full scale, unsubscribed, until their slot is pressed again.
TEST_F(DragTest, TaserAndWalletOverAnotherTargetStayWhereTheyAreLetGo) {
    for (const char* id : {"item/taser", "item/wallet"}) {
        SCOPED_TRACE(id);
        Reload(0);
        ItemUI* slot = Add(id);
        ItemDraggable* d = Dragged(slot);
        DragTo(slot, kOnCop);
        engine.RunFrames(3);
        EXPECT_FALSE(d->isSubscribed);
        EXPECT_EQ(d->transform().localScale, Vec3::One());
        ExpectNear(d->transform().position(), kOnCop);
        EXPECT_TRUE(slot->icon->raycastTarget);  // else the item could never be taken up again
        EXPECT_TRUE(Frames(HapticTypes::LightImpact).empty());
        EXPECT_TRUE(Balloon()->currentDialogue.empty());
        EXPECT_EQ(Held().size(), 1u);
        EXPECT_EQ(hero->currentPickableItem, PickableItems::NONE);

        // Further touches do not move it; a press on the slot takes it up again.
        MoveTo(kOnNothing);
        // The slot was not pressed, so no drag is running and the finger's moves pass the object
        // by.
        Release();
        ExpectNear(d->transform().position(), kOnCop);
        Press(slot);
        EXPECT_TRUE(d->isSubscribed);
        // The engine, and with it finger 0, outlives Reload, so the finger is lifted before the
        // next item's turn.
        Release();
    }
}

TEST_F(DragTest, WalletDropsReleaseTheLevelOrComeBackQuietlyOrRemind) {
    Reminder* reminder = UIManager::instance->gameplayWindow->inventoryReminder_Wallet.get();
    GameObject* hint = level->levelTutorial->elements[0].get();
    ItemUI* slot = Add("item/wallet");

    // Moving the wallet hides the tutorial hint and stops the reminder.
    reminder->StartReminder();
    Press(slot);
    EXPECT_FALSE(hint->activeSelf());
    // Without the StartReminder above, this would pass with nothing to stop.
    EXPECT_FALSE(reminder->IsRunning(reminder->ieShowReminder));
    // Missed: the slot comes back and the reminder starts again.
    Release();
    ExpectRestored(slot);
    EXPECT_TRUE(reminder->IsRunning(reminder->ieShowReminder));

    // On the hero while not allowed: back in the slot, no haptic, no thought.
    level->currentScriptableLevel = content->Get<ScriptableLevel>("beat/closed");
    haptics.Clear();
    // The closed beat lists no items, so this is a wrong drop; unlike the badge's, it gives
    // neither haptic nor thought.
    DragTo(slot, kOnHero);
    ExpectRestored(slot);
    EXPECT_TRUE(Frames(HapticTypes::LightImpact).empty());
    EXPECT_TRUE(Balloon()->currentDialogue.empty());

    // Allowed: the waiting level goes on and the wallet is used up.
    level->currentScriptableLevel = level->rootScriptableLevel;
    level->paused = true;
    Ref<ItemUI> slotRef(slot);
    DragTo(slot, kOnHero);
    EXPECT_FALSE(level->paused);
    EXPECT_FALSE(slotRef);
    EXPECT_TRUE(Held().empty());
    // Unlike the chips, which also release the level, the wallet sends no decision event and does
    // not add to noGivenItems.
    EXPECT_TRUE(CustomEvents().empty());
    EXPECT_EQ(level->noGivenItems, 0);
}

// A right option drop that gives the item back keeps it; the next drop on any
// listed target then counts as right, allowed or not.
TEST_F(DragTest, AnOptionThatReturnsItsItemBranchesAndKeepsItUntilTheNextDrop) {
    ItemUI* slot = Add("item/badge");
    auto* option = static_cast<Draggable_Option*>(Dragged(slot));
    option->willReturnItem = true;
    DragTo(slot, kOnHero);
    EXPECT_EQ(Option(), 2);
    EXPECT_EQ(level->currentScriptableLevel, content->Get<ScriptableLevel>("beat/next"));
    ExpectRestored(slot);
    EXPECT_EQ(Held(), Names{"Badge"});
    EXPECT_TRUE(CustomEvents().empty());

    DragTo(slot, kOnCop);  // beat/next allows nothing
    // Two things would make this drop wrong, the cop and a beat that allows nothing, yet the badge
    // is used up: the earlier right drop still counts. The event has 000 from the saved level 0.
    EXPECT_EQ(Held(), Names{});
    EXPECT_EQ(CustomEvents(), Names{"000_1_Badge"});
}

// The dragged object stands at the scene root, not below its slot, so destroying the slot's branch
// of the tree does not take it along; the slot has to see to that. The three parts here destroy
// the slot in different ways.
TEST_F(DragTest, ASlotNeverOutlivesItsDraggedObjectNorTheOtherWayRound) {
    // Destroyed by the inventory, mid-drag.
    ItemUI* slot = Add("item/bone");
    Ref<ItemDraggable> dragged(Dragged(slot));
    Press(slot);
    MoveTo(kOnHero);
    inventory->RemoveInventoryItem(Item("item/bone"));
    engine.Step();
    EXPECT_FALSE(dragged);
    Release();  // the lift finds no handler left
    EXPECT_TRUE(Balloon()->currentDialogue.empty());

    // Destroyed with the whole bar at the next load.
    Add("item/chips");
    Add("item/wallet", 300);
    std::vector<Ref<ItemDraggable>> before;
    // The references are gathered before the load, which replaces the entries they are read from.
    for (const InventoryItem& e : inventory->items) before.emplace_back(Dragged(e.uiItem->GetComponent<ItemUI>()));
    inventory->LoadInventory();
    engine.Step();
    for (const Ref<ItemDraggable>& d : before) EXPECT_FALSE(d);

    // Destroyed as a plain object, not through the slot.
    slot = Add("item/chips");
    dragged = Dragged(slot);
    // This goes past the inventory, so the cleanup cannot rest on RemoveInventoryItem.
    engine.scene().Destroy(&slot->gameObject());
    engine.Step();
    EXPECT_FALSE(dragged);
}

TEST_F(DragTest, AnItemTemplateWithoutADraggedComponentIsReportedAndLeavesNothingBehind) {
    // The odd template lives in a content of its own, which must stay in scope while the slot
    // points at it.
    MemoryFiles files;
    files.Add("content/drag/odd.json", R"({"template": "drag/odd", "root": {"name": "Odd"}})");
    auto loaded = Content::Load(files, "content");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    ItemUI* slot = Add("item/bone");
    LogCapture log;
    slot->draggableTemplate = (*loaded)->FindTemplate("drag/odd");
    slot->SpawnDraggable();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "content/drag/odd.json: template drag/odd has no ItemDraggable on its root, so it cannot be dragged");
    // An object made before the component was missed would have to be gone after this step.
    engine.Step();
    EXPECT_EQ(engine.scene().Find("Odd"), nullptr);
    EXPECT_EQ(Dragged(slot), nullptr);
    slot->ShowDraggable();  // a press does nothing
    // A press that starts a drag turns raycastTarget off; still on, it shows that none started.
    EXPECT_TRUE(slot->icon->raycastTarget);
}

}  // namespace
}  // namespace mw::test
