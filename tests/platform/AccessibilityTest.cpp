// The accessibility registry: what a host reads (announcements, elements as
// JSON) and how it presses elements, the keyboard's focus, and the game
// filling it: a decision's options with their captions, chosen by Activate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Character.h"
#include "items/Inventory.h"
#include "minigames/doorlock/DoorLock.h"
#include "minigames/doorlock/LockMinigame.h"
#include "items/ItemPickUp.h"
#include "items/ItemUI.h"
#include "platform/content/Content.h"
#include "platform/content/JsonReader.h"
#include "story/LevelManager.h"
#include "platform/services/Accessibility.h"
#include "story/PoliceDepartment.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"
#include "tests/ui/ComfortsFixture.h"

namespace mw::test {
namespace {

// Parsed form of one registry snapshot. The pointers in elements lead into doc, so a result of
// ByLabel can be read only while the Snapshot it came from is alive and unchanged.
struct Snapshot {
    std::vector<std::string> announcements;
    std::vector<const Value*> elements;
    Value doc;
};

// Reading is destructive: the announcements handed out here are gone from the registry, so a test
// that needs them twice must keep the Snapshot. A parse failure is recorded with EXPECT, because
// ASSERT cannot be used in a function that returns a value, and an empty Snapshot comes back.
Snapshot Take() {
    Snapshot s;
    auto doc = ParseJson(Accessibility::Get().TakeSnapshotJson(), "snapshot");
    EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.error().ToString());
    if (!doc.ok()) return s;
    // The document moves into s before any pointer is taken, so the pointers refer to what s owns
    // and not to the local result that dies on return.
    s.doc = std::move(*doc);
    for (const Value& a : s.doc.Find("announcements")->items()) s.announcements.push_back(a.AsString());
    for (const Value& e : s.doc.Find("elements")->items()) s.elements.push_back(&e);
    return s;
}

// Exact match on the whole label. The first element in snapshot order wins when labels repeat, and
// nullptr means no such element, which the tests also use to prove absence.
const Value* ByLabel(const Snapshot& s, const std::string& label) {
    for (const Value* e : s.elements)
        if (e->Find("label")->AsString() == label) return e;
    return nullptr;
}

// The registry is one object shared by the whole process. Resetting it on both sides of a test
// keeps elements, focus and unread announcements from leaking in from an earlier test or out to a
// later one.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { a.Reset(); }
    void TearDown() override { a.Reset(); }
    Accessibility& a = Accessibility::Get();
};

// The announcement holds quotes, a line break, a backslash and the control character 1, all of
// which JSON must escape. Comparing the text after a round trip through the parser checks the
// escaping without fixing which escape form is used.
TEST_F(AccessibilityTest, SnapshotIsJsonWithEscapedTextsAndTakesAnnouncementsOnce) {
    a.Announce("Vinnie: \"Hi!\"\n\\ \x01");
    a.Announce("");  // nothing to say
    // 440.5 has an exact float form, so the height can be compared with plain equality after
    // passing through JSON text.
    a.Offer(7, 0, "Take the job", {10, 20, 440, 440.5f}, [] {});
    Snapshot s = Take();
    ASSERT_EQ(s.announcements, std::vector<std::string>{"Vinnie: \"Hi!\"\n\\ \x01"});
    ASSERT_EQ(s.elements.size(), 1u);
    const Value& e = *s.elements[0];
    EXPECT_EQ(e.Find("role")->AsString(), "button");
    EXPECT_EQ(e.Find("label")->AsString(), "Take the job");
    EXPECT_EQ(e.Find("x")->AsNumber(), 10);
    EXPECT_EQ(e.Find("h")->AsNumber(), 440.5);
    EXPECT_FALSE(e.Find("focused")->AsBool());
    // The first Take emptied the list, so a host that polls hears each text once.
    EXPECT_TRUE(Take().announcements.empty());
}

// An element is identified by the first two arguments of Offer. While that pair keeps being
// offered the id stays and the label may change; a pair that lapsed and returns counts as a new
// element.
TEST_F(AccessibilityTest, ElementsKeepTheirIdWhileOfferedAndGoWhenNotOfferedForAFrame) {
    a.Offer(1, 0, "A", {}, [] {});
    a.Offer(1, 1, "B", {}, [] {});
    const int idA = a.elements()[0].id, idB = a.elements()[1].id;
    // Both elements were offered before this call, so both outlive it. B goes at the second
    // BeginFrame, because nothing offered it between the two.
    a.BeginFrame();
    a.Offer(1, 0, "A again", {}, [] {});  // B is not offered this frame
    a.BeginFrame();
    ASSERT_EQ(a.elements().size(), 1u);
    EXPECT_EQ(a.elements()[0].id, idA);
    EXPECT_EQ(a.elements()[0].label, "A again");
    a.Offer(1, 1, "B", {}, [] {});
    EXPECT_NE(a.elements()[1].id, idB);  // a new element, a new id
    a.Withdraw(1, 0);
    EXPECT_EQ(a.elements().size(), 1u);
}

// Activate only notes the press and answers whether the id is known. The action itself runs inside
// BeginFrame, so game code is not entered from the host's call.
TEST_F(AccessibilityTest, ActivateRunsTheActionOnceAtTheNextFrameStart) {
    int presses = 0;
    a.Offer(3, 0, "Next", {}, [&] { ++presses; });
    const int id = a.elements()[0].id;
    // An id that no element has is refused with false.
    EXPECT_FALSE(a.Activate(id + 100));
    EXPECT_TRUE(a.Activate(id));
    EXPECT_TRUE(a.Activate(id));  // twice between frames is one press, as one tap
    EXPECT_EQ(presses, 0);
    a.BeginFrame();
    EXPECT_EQ(presses, 1);
    // The press was used up by the previous BeginFrame, so a further frame does not repeat it.
    a.BeginFrame();
    EXPECT_EQ(presses, 1);
}

// With ids 0, 1 and 2 standing for the three parts, the focus goes from none to 0, back round to
// 2, forward round to 0 and then on to 1. FocusedId is 0 when nothing has the focus.
TEST_F(AccessibilityTest, FocusWrapsThroughTheElementsAndClearsWhenItsElementGoes) {
    // With no elements there is nothing to press, and moving the focus leaves it empty.
    EXPECT_FALSE(a.ActivateFocused());
    a.FocusNext();
    EXPECT_EQ(a.FocusedId(), 0);
    int pressed = 0;
    // Each action stores its part plus one, so pressing part 0 could still be told from the
    // initial 0 of no press at all.
    for (int part = 0; part < 3; ++part) a.Offer(9, part, "k", {}, [&pressed, part] { pressed = part + 1; });
    std::vector<int> ids;
    for (const auto& e : a.elements()) ids.push_back(e.id);
    a.FocusNext();
    EXPECT_EQ(a.FocusedId(), ids[0]);
    a.FocusPrevious();
    EXPECT_EQ(a.FocusedId(), ids[2]);
    a.FocusNext();
    EXPECT_EQ(a.FocusedId(), ids[0]);
    a.FocusNext();
    EXPECT_TRUE(a.ActivateFocused());
    Snapshot s = Take();
    EXPECT_TRUE(s.elements[1]->Find("focused")->AsBool());
    for (int part = 0; part < 3; ++part) a.Offer(9, part, "k", {}, [&pressed, part] { pressed = part + 1; });
    a.BeginFrame();
    // The focus stood on part 1, whose action writes 2. As with Activate, the press waited for the
    // start of the frame.
    EXPECT_EQ(pressed, 2);
    a.BeginFrame();  // nothing offered in the last frame
    EXPECT_EQ(a.FocusedId(), 0);
}

// EndFrame drops whatever was not offered since BeginFrame. A host reading between two frames
// therefore does not find the rat, which would otherwise linger until the next BeginFrame.
TEST_F(AccessibilityTest, AnElementNotOfferedDuringAFrameIsGoneByItsEnd) {
    a.Offer(1, 0, "Trapped rat", {}, [] {});
    a.Offer(1, 1, "Light bulb", {}, [] {});
    a.BeginFrame();
    a.Offer(1, 1, "Light bulb", {}, [] {});  // the rat left during this frame
    a.EndFrame();
    Snapshot s = Take();
    ASSERT_EQ(s.elements.size(), 1u);
    EXPECT_EQ(s.elements[0]->Find("label")->AsString(), "Light bulb");
}

// A hint is there to be read: the focus passes it by, and pressing it does nothing.
TEST_F(AccessibilityTest, HintsAreReadNotPressedAndTheFocusPassesThemBy) {
    // A hint is offered with no action and its own role name; the elements above and below without
    // a role argument are buttons.
    a.Offer(2, 0, "Tap the light", {}, nullptr, "hint");
    int pressed = 0;
    a.Offer(2, 1, "Light bulb", {}, [&] { ++pressed; });
    a.Offer(2, 2, "Tap the door", {}, nullptr, "hint");
    const int hint = a.elements()[0].id, bulb = a.elements()[1].id;
    // The temporary Snapshot lives until the end of this full expression, which is just long
    // enough for the pointer from ByLabel to be read.
    EXPECT_EQ(ByLabel(Take(), "Tap the light")->Find("role")->AsString(), "hint");
    // The bulb is the one focusable element and has a hint on either side, so every step must skip
    // both hints and wrap back to it.
    for (int i = 0; i < 3; ++i) {
        a.FocusNext();
        EXPECT_EQ(a.FocusedId(), bulb);
    }
    a.FocusPrevious();
    EXPECT_EQ(a.FocusedId(), bulb);
    // The id exists, so Activate answers true even for a hint. BeginFrame then has to cope with
    // the empty action instead of calling it.
    EXPECT_TRUE(a.Activate(hint));
    a.BeginFrame();
    EXPECT_EQ(pressed, 0);
    // Withdrawing the focused bulb leaves two hints, and the focus has to end at 0 rather than
    // settle on one of them.
    a.Withdraw(2, 1);
    a.FocusNext();
    EXPECT_EQ(a.FocusedId(), 0) << "only hints: nothing to focus";
}

// Restate swaps the text of the last pending announcement if it equals the first argument. It
// answers false and changes nothing when another text is newer, when the new wording is empty, or
// when the host has already taken the list.
TEST_F(AccessibilityTest, RestateRewordsOnlyTheNewestAnnouncementWhenItMatches) {
    a.Announce("Vinnie: Hm.");
    EXPECT_TRUE(a.Restate("Vinnie: Hm.", "Vinnie thinks: Hm."));
    a.Announce("Big Lou: Kid.");
    EXPECT_FALSE(a.Restate("Vinnie: Hm.", "Vinnie thinks: Hm."));  // not the newest
    EXPECT_FALSE(a.Restate("Big Lou: Kid.", ""));
    EXPECT_EQ(Take().announcements, (std::vector<std::string>{"Vinnie thinks: Hm.", "Big Lou: Kid."}));
    EXPECT_FALSE(a.Restate("Big Lou: Kid.", "taken"));  // the host has it already
}

TEST_F(AccessibilityTest, AnnouncementsNobodyReadsStayBounded) {
    for (int i = 0; i < 1000; ++i) a.Announce("line " + std::to_string(i));
    ASSERT_EQ(a.pendingAnnouncements().size(), 256u);
    EXPECT_EQ(a.pendingAnnouncements().back(), "line 999");
}

// The first decision of the small story, heard and chosen without a tap.
TEST(AccessibilityGameTest, TheSnapshotListsTheDecisionsOptionsAndActivateChoosesOne) {
    // Runs the game with its own engine and reaches the registry through the same global object
    // the host would use, so the labels and announcements come from game code and not from the
    // test.
    ComfortsGame game;
    ASSERT_TRUE(game.ok());
    game.PlayToTheDecision();
    Snapshot s = Take();
    // Spoken lines carry the speaker's name in front, while the options are announced by their
    // bare captions. The order among them is not checked, just that each was said.
    for (const char* said : {"Vinnie: Another day, another empty pocket.", "Big Lou: Kid. You look hungry.",
                             "Take the job", "Walk away"})
        EXPECT_NE(std::find(s.announcements.begin(), s.announcements.end(), said), s.announcements.end()) << said;
    const Value* take = ByLabel(s, "Take the job");
    ASSERT_TRUE(take);
    ASSERT_TRUE(ByLabel(s, "Walk away"));
    ASSERT_TRUE(ByLabel(s, "History"));
    // Where a tap would land: the first option's button, left of the centre, low on the screen.
    EXPECT_LT(take->Find("x")->AsNumber() + take->Find("w")->AsNumber(), 540 + 40);
    // The y value grows downwards, so more than 960, the height of the screen centre tapped
    // further down, means the lower half.
    EXPECT_GT(take->Find("y")->AsNumber(), 960);
    EXPECT_GT(take->Find("w")->AsNumber(), 100);

    // JSON has one number type, so the id is read as a number and cast back. The frames that
    // follow are needed because the press takes effect at a frame start.
    ASSERT_TRUE(Accessibility::Get().Activate(static_cast<int>(take->Find("id")->AsNumber())));
    game.Frames(2);
    // Choosing by id must leave the same traces as a tap: the level counts one given item and the
    // alliance that belongs to this option is in the save.
    EXPECT_EQ(game.level()->noGivenItems, 1);
    EXPECT_EQ(SaveManager::LoadAlliance(), Factions::RED_DRAGONS);
    game.Frames(2);
    EXPECT_FALSE(ByLabel(Take(), "Take the job"));  // the options are gone

    // On to the result: heard, offered, and pressed.
    game.Wait(1.2f);
    game.Tap(540, 960);
    game.Wait(1.5f);
    game.Tap(540, 960);
    game.Wait(3);
    // Replacing s discards the document that take pointed into, so take must not be read from here
    // on.
    s = Take();
    EXPECT_NE(std::find(s.announcements.begin(), s.announcements.end(), "NEXT"), s.announcements.end());
    const Value* next = ByLabel(s, "NEXT");
    ASSERT_TRUE(next);
    ASSERT_TRUE(Accessibility::Get().Activate(static_cast<int>(next->Find("id")->AsNumber())));
    // The press is followed by enough game time to leave the result, and the presence of a
    // PoliceDepartment object shows which scene was reached.
    game.Wait(9);
    EXPECT_TRUE(game.engine().scene().FindObjectOfType<PoliceDepartment>());  // on to the hub
}

// An inventory with chips and a level with the hero and a cop to give them to,
// at 0.05 s frames with one physics step each, as the drag tests play it.
const char* kItemRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "balloon/anim",
   "parameters": [{"name": "isShown", "kind": "bool"}, {"name": "isThought", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "level/timeline",
   "parameters": [{"name": "Option", "kind": "int"}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}], "layers": [{"states": [{"name": "Story"}]}]},
  {"type": "ScriptableItem", "id": "item/chips", "itemName": "Chips", "draggableTemplate": "drag/chips"},
  {"type": "ScriptableLevel", "id": "beat/root", "itemsAllowed": ["item/chips"]}]})";

// The scene the item tests start from. Paths such as "UI/HUD/Inventory" name objects below the
// template's root, so renaming a node here means changing each path that goes through it. The
// inventory builds its slots from the "slot" template, and the level manager starts the "level"
// template.
const char* kItemGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
       {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "inventoryHolder": "UI/HUD/Inventory", "inventory": "UI/HUD/Inventory"}],
     "children": [{"name": "Inventory", "components": [{"type": "Animator", "controller": "ui/shown"},
        {"type": "Inventory", "uiParent": "UI/HUD/Inventory/Bar", "uiItemTemplate": "slot", "allItems": ["item/chips"]}],
       "children": [{"name": "Bar"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]}})";

// One inventory slot. The pointer trigger sits on the Icon child and calls ShowDraggable on the
// ItemUI of the root, which is how a finger would begin a drag.
const char* kItemSlot = R"({"template": "slot", "root": {"name": "Slot",
  "components": [{"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [150, 150]},
                 {"type": "Animator", "controller": "ui/shown"}, {"type": "ItemUI", "icon": "Icon", "anmtr": ""}],
  "children": [{"name": "Icon", "components": [{"type": "Image"},
    {"type": "PointerTrigger", "onPointerDown": [{"target": "", "component": "ItemUI", "op": "ShowDraggable"}]}]}]}})";

// Hero and Cop are 2 wide and stand at x -2 and 2, covering -3 to -1 and 1 to 3, so something
// dropped on one cannot touch the other. The hero is labelled by its characterName, "Vinnie",
// while the cop has no Character component and is labelled "Cop".
const char* kItemLevel = R"({"template": "level", "root": {"name": "Level",
  "components": [{"type": "Animator", "controller": "level/timeline"},
                 {"type": "Level", "anmtr": "", "rootScriptableLevel": "beat/root", "mainCharacter": "Hero"}],
  "children": [
    {"name": "Hero", "tag": "MC", "position": [-2, 3, 0],
     "components": [{"type": "BoxCollider2D", "size": [2, 2]},
                    {"type": "Character", "characterName": "Vinnie", "dialogueBalloon": "Hero/Balloon"}],
     "children": [{"name": "Balloon", "components": [{"type": "Animator", "controller": "balloon/anim"},
                                                     {"type": "DialogueBoxUI", "anim": "."}]}]},
    {"name": "Cop", "tag": "Cop", "position": [2, 3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"name": "Bag", "position": [-1, -2, 0], "components": [{"type": "BoxCollider2D"},
                                                          {"type": "ItemPickUp", "item": "item/chips"}]}]}})";

// The item as it is dragged. The tags under interactions must match tags in the level template,
// because they decide which objects are listed as targets for giving.
const char* kItemDrag = R"({"template": "drag/chips", "root": {"name": "Draggable_Chips",
  "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "isTrigger": true},
                 {"type": "Draggable_Chips", "rbody": ".", "speed": 100, "limitZ": 10,
                  "interactions": [{"collisionTag": "MC"}, {"collisionTag": "Cop"}]}]}})";

// Builds a running level with one bag of chips already in the inventory. The tests press elements
// by label and then look at the inventory and the level's counters.
class AccessibleInventoryTest : public ::testing::Test {
protected:
    AccessibleInventoryTest() : engine(EngineConfig{.frameTime = 0.05f, .fixedDeltaTime = 0.05f, .maxFrameTime = 1}) {}
    void SetUp() override {
        Accessibility::Get().Reset();
        // These pointers are static and would still hold what an earlier test in the same process
        // set, so they are cleared before the new scene fills them.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        MemoryFiles files;
        files.Add("content/records.json", kItemRecords);
        files.Add("content/game.json", kItemGame);
        files.Add("content/slot.json", kItemSlot);
        files.Add("content/level.json", kItemLevel);
        files.Add("content/drag.json", kItemDrag);
        auto loaded = Content::Load(files, "content");
        // A fatal failure inside SetUp makes gtest skip the test body, so the bodies can rely on
        // content and level being there.
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        content = std::move(*loaded);
        Instantiate(*content->FindTemplate("game"));
        // The level manager has its current level only after a frame has run, so the step has to
        // come before currentLevel is read.
        engine.Step();
        level = LevelManager::instance->currentLevel.get();
        ASSERT_TRUE(level);
        level->StartLevel();
        UIManager::Hud()->ShowInventory();
        Inventory::Current()->AddInventoryItem(content->Get<ScriptableItem>("item/chips"), nullptr, true, true);
        // Another frame lets the new slot offer itself, so "Chips" is already listed when a test
        // begins.
        engine.Step();
    }
    // Looks at the live registry instead of a snapshot, so pending announcements are left alone.
    // The pointer is good only until the elements change; Press therefore takes the id from it
    // before stepping.
    const Accessibility::Element* Labelled(const std::string& label) {
        for (const auto& e : Accessibility::Get().elements())
            if (e.label == label) return &e;
        return nullptr;
    }
    // Two frames are run: the press is carried out at a frame start, and what it opens or closes
    // must then show in the list of elements. A failed ASSERT leaves this helper but not the
    // calling test.
    void Press(const std::string& label) {
        const Accessibility::Element* e = Labelled(label);
        ASSERT_TRUE(e) << label;
        ASSERT_TRUE(Accessibility::Get().Activate(e->id));
        engine.Step();
        engine.Step();
    }

    // Members are destroyed in reverse order, so the content goes first, then the engine, and the
    // temporary store outlasts both.
    TempStore temp;
    Engine engine;
    std::unique_ptr<Content> content;
    Level* level = nullptr;
};

// Giving takes two presses: the slot first, which adds a "Give ... to ..." element for each
// target, then the target. The wrong target returns the item and makes the hero speak, and the
// right one uses the item up and counts it.
TEST_F(AccessibleInventoryTest, ASlotListsItsTargetsAndGivingDoesWhatTheDropDoes) {
    ASSERT_TRUE(Labelled("Chips"));
    EXPECT_FALSE(Labelled("Give Chips to Vinnie"));
    Press("Chips");
    ASSERT_TRUE(Labelled("Give Chips to Vinnie"));
    ASSERT_TRUE(Labelled("Give Chips to Cop"));

    Press("Give Chips to Cop");  // a listed target that is not right: the item comes back
    // Ten frames of 0.05 s give the item half a second to reach its target and, when refused, to
    // come back.
    for (int i = 0; i < 10; ++i) engine.Step();
    ASSERT_EQ(Inventory::Current()->items.size(), 1u);
    EXPECT_EQ(level->mainCharacter->dialogueBalloon->currentDialogue, "Not useful right now");
    EXPECT_EQ(level->noGivenItems, 0);

    // The first attempt has ended, so the slot must be pressed again before its targets are
    // listed.
    Press("Chips");
    Press("Give Chips to Vinnie");
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_TRUE(Inventory::Current()->items.empty());
    EXPECT_EQ(level->noGivenItems, 1);
    EXPECT_FALSE(Labelled("Chips"));
}

// The offer follows the pickup's interactable flag frame by frame, so after each change a step is
// needed before the registry shows it.
TEST_F(AccessibleInventoryTest, APickupIsOfferedWhileItTakesTapsAndPressingItTakesTheItem) {
    auto* bag = level->gameObject().Find("Bag")->GetComponent<ItemPickUp>();
    bag->interactable = false;
    engine.Step();
    EXPECT_FALSE(Labelled("Pick up Chips"));
    bag->interactable = true;
    engine.Step();
    Press("Pick up Chips");
    // One bag came from SetUp and one from the floor. The same item twice makes two entries, while
    // the level counts only the one that was picked up.
    EXPECT_EQ(Inventory::Current()->items.size(), 2u);
    EXPECT_EQ(level->noPickedUpItems, 1);
}

// A door with a two-digit code, "12", and the keys 1, 2 and unlock.
const char* kLockRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "AnimatorController", "id": "level/timeline",
   "parameters": [{"name": "Option", "kind": "int", "default": -1}, {"name": "isRight", "kind": "bool"},
                  {"name": "Continue", "kind": "trigger"}], "layers": [{"states": [{"name": "Story"}]}]},
  {"type": "Sprite", "id": "key", "size": [1, 1]},
  {"type": "ScriptableLevel", "id": "beat/root"}]})";

const char* kLockGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "isMain": true}]},
  {"name": "UI", "components": [{"type": "UIManager", "gameplayWindow": "UI/HUD"}], "children": [
    {"name": "HUD", "components": [{"type": "Animator", "controller": "ui/shown"},
                                   {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "lightFade": "UI/HUD/Dim"}],
     "children": [{"name": "Dim", "components": [{"type": "Animator", "controller": "ui/shown"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level"]}]}]}})";

// Writes one key as JSON. The call argument is a raw piece of JSON holding the operation and its
// argument, placed last in the action object, so it must not end in a comma. The target path has
// to match the place of Pad in LockLevel.
std::string LockKey(const std::string& name, float x, const std::string& call) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, -1, 0], "components": [{"type": "BoxCollider2D"}, {"type": "SpriteRenderer"},
      {"type": "LockMinigameButton", "upSprite": "key", "pressedSprite": "key", "actionsWhenPressed": [{"target": "Games/Keypad/Pad", "component": "LockMinigame", )" +
           call + "}]}]}";
}

// Door and keypad are separate branches joined by paths: the door names "Games/Keypad" as its
// minigame, and that object starts inactive, so its keys cannot be offered before the door is
// pressed. The keys stand at x -1, 0 and 1.
std::string LockLevel() {
    return R"({"template": "level", "root": {"name": "Level",
    "components": [{"type": "Animator", "controller": "level/timeline"},
                   {"type": "Level", "anmtr": "", "rootScriptableLevel": "beat/root",
                    "interactableObjects": ["Door"], "minigameHub": "Games"}],
    "children": [
      {"name": "Door", "position": [0, 3, 0], "components": [{"type": "BoxCollider2D"},
        {"type": "DoorLock", "lockMinigameParent": "Games/Keypad", "actions": [[]]}]},
      {"name": "Games", "components": [{"type": "MinigameHub", "elements": ["Games/Keypad"]}], "children": [
        {"name": "Keypad", "active": false, "components": [{"type": "Animator", "controller": "ui/shown"}],
         "children": [{"name": "Pad", "components": [{"type": "LockMinigame", "resultScreen": "Games/Keypad/Pad/Screen",
                                                       "rightAnswer": "12"}],
                       "children": [{"name": "Screen", "components": [{"type": "Text"}]}, )" +
           LockKey("K1", -1, R"("op": "AddNumber", "argument": 1)") + ", " +
           LockKey("K2", 0, R"("op": "AddNumber", "argument": 2)") + ", " + LockKey("Go", 1, R"("op": "PressUnlock")") +
           "]}]}]}]}}";
}

// Goes from a door that takes no taps to a solved lock using labels alone, checking at each stage
// which elements are listed and which are not.
TEST(AccessibleDoorLockTest, TheLockAndItsKeysArePressedByLabelToEnterTheCode) {
    Accessibility::Get().Reset();
    UIManager::instance = nullptr;
    LevelManager::instance = nullptr;
    Level::instance = nullptr;
    // A static flag too, so it needs the same clearing as the instance pointers or the outcome
    // could depend on which test ran before.
    LockMinigame::canPressButtons = false;
    Engine engine(EngineConfig{.frameTime = 0.25f, .maxFrameTime = 1});
    MemoryFiles files;
    files.Add("content/records.json", kLockRecords);
    files.Add("content/game.json", kLockGame);
    files.Add("content/level.json", LockLevel());
    auto content = Content::Load(files, "content");
    ASSERT_TRUE(content.ok()) << content.error().ToString();
    Instantiate(*(*content)->FindTemplate("game"));
    engine.Step();
    Level* level = LevelManager::instance->currentLevel.get();
    ASSERT_TRUE(level);
    level->StartLevel();
    auto* lock = level->gameObject().Find("Door")->GetComponent<DoorLock>();
    engine.Step();
    EXPECT_TRUE(Take().elements.empty());  // not yet to be tapped
    lock->canInteract = true;
    engine.Step();

    // Each press looks its label up in a fresh snapshot, since the elements on offer change as the
    // keypad opens and closes. An ASSERT in here ends the lambda and not the test.
    auto press = [&](const std::string& label) {
        Snapshot s = Take();
        const Value* e = ByLabel(s, label);
        ASSERT_TRUE(e) << label;
        ASSERT_TRUE(Accessibility::Get().Activate(static_cast<int>(e->Find("id")->AsNumber())));
        engine.Step();
        engine.Step();
    };
    press("Door lock");
    Snapshot keypad = Take();
    EXPECT_FALSE(ByLabel(keypad, "Door lock"));  // open: its own tap is off
    // The labels come from what the keys do and not from their object names, K1, K2 and Go:
    // AddNumber with 1 reads "1", and PressUnlock reads "Unlock".
    EXPECT_TRUE(ByLabel(keypad, "1") && ByLabel(keypad, "2") && ByLabel(keypad, "Unlock"));
    press("1");
    press("2");
    auto* pad = level->gameObject().Find("Games/Keypad/Pad")->GetComponent<LockMinigame>();
    // The digits are appended in the order pressed, 1 and then 2, which makes the text equal to
    // the right answer.
    EXPECT_EQ(pad->resultScreen->text, "12");
    press("Unlock");
    EXPECT_FALSE(ByLabel(Take(), "1"));  // judging: the keys are dead
    // 16 frames of 0.25 s leave four seconds for the judging to finish before the door is asked.
    for (int i = 0; i < 16; ++i) engine.Step();
    EXPECT_TRUE(lock->IsSolved());
}

}  // namespace
}  // namespace mw::test
