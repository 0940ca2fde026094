// The inventory bar in the real HUD, with the real level loader and a real
// SQLite store, at frames of a quarter second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/Inventory.h"
#include "items/ItemUI.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/store/PreferenceStore.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// Chips and Wallet have icons while Taser, Bone and Key have none, so the sprite checks below
// stick to the first two.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "Sprite", "id": "icon/chips", "size": [1, 1]}, {"type": "Sprite", "id": "icon/wallet", "size": [1, 1]},
  {"type": "ScriptableItem", "id": "item/chips", "itemName": "Chips", "icon": "icon/chips"},
  {"type": "ScriptableItem", "id": "item/wallet", "itemName": "Wallet", "icon": "icon/wallet"},
  {"type": "ScriptableItem", "id": "item/taser", "itemName": "Taser"},
  {"type": "ScriptableItem", "id": "item/bone", "itemName": "Bone"},
  {"type": "ScriptableItem", "id": "item/key", "itemName": "Key"}]})";

// ItemUI reaches its picture and label through the two children, which is where the tests read the
// sprite and the text back. The Animator on the root holds the isShown flag that marks a slot as
// revealed.
const char* kSlot = R"({"template": "slot", "root": {"name": "Slot",
  "components": [{"type": "Animator", "controller": "ui/shown"},
                 {"type": "ItemUI", "icon": "Icon", "txtName": "Name", "anmtr": ""}],
  "children": [{"name": "Icon", "components": [{"type": "Image"}]},
               {"name": "Name", "components": [{"type": "Text"}]}]}})";

// Level 1 announces new items in the side bar.
const char* kLevels[] = {
    R"({"template": "level0", "root": {"name": "Level0", "components": [{"type": "Level"}]}})",
    R"({"template": "level1", "root": {"name": "Level1", "components": [{"type": "Level", "useSideBarInventory": true}]}})",
};

// Object references are paths from the Game root, so renaming or moving a node means changing the
// strings that point to it. The bar has five placeholders against five known items, which lets one
// duplicate pick push the number of slots past the number of placeholders.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "UI", "components": [{"type": "UIManager", "gameplayWindow": "UI/HUD"}],
   "children": [{"name": "HUD",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "inventoryHolder": "UI/HUD/Inventory",
                     "inventory": "UI/HUD/Inventory", "newItemSidebar": "UI/HUD/Sidebar/Icon",
                     "itemSidebar": "UI/HUD/Sidebar"}],
     "children": [
      {"name": "Inventory",
       "components": [{"type": "Animator", "controller": "ui/shown"},
                      {"type": "Inventory", "uiParent": "UI/HUD/Inventory/Bar", "uiItemTemplate": "slot",
                       "emptySpaces": ["UI/HUD/Inventory/Bar/Space0", "UI/HUD/Inventory/Bar/Space1",
                                       "UI/HUD/Inventory/Bar/Space2", "UI/HUD/Inventory/Bar/Space3",
                                       "UI/HUD/Inventory/Bar/Space4"],
                       "allItems": ["item/chips", "item/wallet", "item/taser", "item/bone", "item/key"]}],
       "children": [{"name": "Bar", "children": [{"name": "Space0"}, {"name": "Space1"}, {"name": "Space2"},
                                                 {"name": "Space3"}, {"name": "Space4"}]}]},
      {"name": "Sidebar", "components": [{"type": "Animator", "controller": "ui/shown"}],
       "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level0", "level1"]}]}]}})";

// The game started at a saved level number.
class Game {
public:
    // The order matters. The static instances are cleared first because an earlier test may have
    // left pointers to its own objects, and the level number is saved before the template is
    // instantiated so that the level loader finds it.
    explicit Game(int savedLevel) : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        SaveManager::SaveCurrentLevel(savedLevel);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/slot.json", kSlot);
        files.Add("content/level0.json", kLevels[0]);
        files.Add("content/level1.json", kLevels[1]);
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        // Fatal gtest assertions cannot be used in a constructor, so a failed load is recorded
        // above and ends the setup here, leaving inventory null.
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        inventory = root->Find("UI/HUD/Inventory")->GetComponent<Inventory>();
        bar = root->Find("UI/HUD/Inventory/Bar");
        pickup = engine.scene().CreateObject("Pickup");
        // One frame lets the level loader finish its start. The events sent up to then are dropped
        // so that a test counts just its own.
        engine.Step();
        events.Clear();
    }
    // The destructor body runs before the members are destroyed, so the global log pointer is
    // reset while events still exists.
    ~Game() { EventLog::Set(nullptr); }

    const ScriptableItem* Item(const char* id) const { return content->Get<ScriptableItem>(id); }
    // Passing the transform of a real object makes this a pickup from the scene, while GiveBack
    // passes null, the case of an item that returns without one.
    void Pick(const char* id) { inventory->AddInventoryItem(Item(id), &pickup->transform(), false, false); }
    void GiveBack(const char* id) { inventory->AddInventoryItem(Item(id), nullptr, false, false); }

    // The visible cells in bar order: a slot by its item's name, a placeholder by its own.
    std::string Cells() const {
        // Builds one line such as "Wallet Chips Space0", so that a single comparison covers order,
        // visibility and the number of placeholders.
        std::string out;
        for (size_t i = 0; i < bar->childCount(); ++i) {
            GameObject* c = bar->child(i);
            // A destroyed object stays a child of the bar until the frame ends, so pending ones
            // are skipped along with the inactive ones.
            if (!c->activeSelf() || c->IsDestroyPending()) continue;
            ItemUI* ui = c->GetComponent<ItemUI>();
            out += (out.empty() ? "" : " ") + (ui ? ui->scriptableItem->itemName : c->name);
        }
        return out;
    }
    // The slot of the n-th entry of items.
    GameObject* Slot(size_t n) const { return inventory->items[n].uiItem.get(); }
    // Reads the animator flag, which is separate from activeSelf: a fresh slot is active, and so
    // listed by Cells, before it is shown.
    static bool Shown(GameObject* o) { return o->GetComponent<Animator>()->GetBool("isShown"); }

    // Picks the names out of the raw JSON lines by text search: a design line holding
    // "name":"Pickup Chips" gives Pickup Chips. This relies on design events having a name without
    // quotes in it.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        const std::string key = "\"name\":\"";
        for (const std::string& l : events.lines()) {
            if (l.find("\"kind\":\"design\"") == std::string::npos) continue;
            size_t at = l.find(key) + key.size();
            names.push_back(l.substr(at, l.find('"', at) - at));
        }
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the temporary store is there
    // before the constructor saves the level number, and the store and the event log outlive the
    // engine.
    TempStore temp;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    GameObject* bar = nullptr;
    GameObject* pickup = nullptr;
    Inventory* inventory = nullptr;
};

TEST(InventoryTest, BarShowsSlotsNewestFirstThenPlaceholders) {
    Game g(0);
    ASSERT_NE(g.inventory, nullptr);
    g.Pick("item/chips");
    EXPECT_EQ(g.Cells(), "Chips Space0 Space1 Space2 Space3 Space4");  // the relayout waits a frame
    g.engine.Step();
    // One item leaves 5 - 1 = 4 placeholders, and the one dropped is the last, not the one next to
    // the new slot.
    EXPECT_EQ(g.Cells(), "Chips Space0 Space1 Space2 Space3");
    g.Pick("item/wallet");
    g.engine.Step();
    EXPECT_EQ(g.Cells(), "Wallet Chips Space0 Space1 Space2");

    // A slot hidden during a drag keeps its cell.
    g.Slot(1)->SetActive(false);
    // Slot(1) is Wallet, the newer item. Two entries still count although one is hidden, so 5 - 2
    // = 3 placeholders remain. Counting visible slots would give four, and the bar would shift
    // during the drag.
    g.inventory->CheckMyEmtySpaces();
    g.engine.Step();
    EXPECT_EQ(g.Cells(), "Chips Space0 Space1 Space2");
    g.Slot(1)->SetActive(true);

    // More items than placeholders, one of them twice: no placeholder, every slot.
    for (const char* id : {"item/taser", "item/bone", "item/key", "item/chips"}) g.Pick(id);
    g.engine.Step();
    // Six entries against five placeholders would make the difference negative, which has to mean
    // none shown. The slots read in reverse order of picking, with the second Chips in front.
    EXPECT_EQ(g.Cells(), "Chips Key Bone Taser Wallet Chips");
    EXPECT_EQ(g.inventory->items.size(), 6u);

    g.inventory->RemoveInventoryItem(g.Item("item/wallet"));
    g.engine.Step();
    EXPECT_EQ(g.Cells(), "Chips Key Bone Taser Chips");
    // The first entry of an item goes: the older Chips, at the end of the bar.
    GameObject* newerChips = g.Slot(4);
    g.inventory->RemoveInventoryItem(g.Item("item/chips"));
    g.engine.Step();
    EXPECT_EQ(g.Cells(), "Chips Key Bone Taser Space0");
    // Both Chips slots have the same text, so comparing pointers is what tells which of the two
    // survived.
    EXPECT_EQ(g.bar->child(0), newerChips);
}

TEST(InventoryTest, PickedObjectGoesAndSlotAppearsAFrameLater) {
    Game g(0);
    g.Pick("item/chips");
    GameObject* slot = g.Slot(0);
    ItemUI* ui = slot->GetComponent<ItemUI>();
    // The icon and the name are filled in during the add itself. What waits for the next frame is
    // the reveal of the slot and the hiding of the picked object.
    EXPECT_EQ(ui->icon->sprite, g.content->Get<Sprite>("icon/chips"));
    EXPECT_EQ(ui->txtName->text, "Chips");
    EXPECT_FALSE(Game::Shown(slot));
    EXPECT_TRUE(g.pickup->activeSelf());
    g.engine.Step();
    EXPECT_TRUE(Game::Shown(slot));
    EXPECT_FALSE(g.pickup->activeSelf());

    // An item given back has no picked object: its slot appears and stays visible.
    g.GiveBack("item/taser");
    // Two frames are one more than the reveal needs, so a step that hid the slot again afterwards
    // would be noticed.
    g.engine.RunFrames(2);
    EXPECT_TRUE(g.Slot(1)->activeSelf());
    EXPECT_TRUE(Game::Shown(g.Slot(1)));
    EXPECT_EQ(g.Cells(), "Taser Chips Space0 Space1 Space2");
    // The item given back sends the same event without a scene object, so the first word is a
    // fixed prefix and not the name of the picked object.
    EXPECT_EQ(g.DesignEvents(), (std::vector<std::string>{"Pickup Chips", "Pickup Taser"}));
}

TEST(InventoryTest, SideBarLevelAnnouncesTheItemInstead) {
    Game g(1);
    // The rest of the test means nothing unless saved number 1 really loaded the second template,
    // so this stops it early.
    ASSERT_TRUE(LevelManager::instance->currentLevel->useSideBarInventory);
    g.Pick("item/wallet");
    GameObject* sidebar = g.root->Find("UI/HUD/Sidebar");
    EXPECT_EQ(sidebar->Find("Icon")->GetComponent<Image>()->sprite, g.content->Get<Sprite>("icon/wallet"));
    // Four frames, well past the single frame after which the bar's own route would have hidden
    // the picked object.
    g.engine.RunSeconds(1);
    EXPECT_TRUE(Game::Shown(sidebar));
    EXPECT_TRUE(g.pickup->activeSelf());  // nothing flies to the bar
    EXPECT_EQ(g.Cells(), "Wallet Space0 Space1 Space2 Space3");
}

TEST(InventoryTest, RemovalSendsItsEventAndLogsDeletingOwnedOrNot) {
    struct Case {
        int savedLevel;
        bool owned;
        const char* event;
    };
    // The event starts with the saved level number padded to three digits: 5 gives 005 and 0 gives
    // 000, while 1234 is longer and keeps its four digits.
    const Case cases[] = {{5, true, "005_Chips"}, {1234, false, "1234_Chips"}, {0, false, "000_Chips"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Game g(c.savedLevel);
        g.Pick("item/wallet");
        if (c.owned) g.Pick("item/chips");
        g.engine.Step();
        // Drops the pickup events, and the log capture starts after them, so exactly one event and
        // one log line must come from the removal.
        g.events.Clear();
        LogCapture log;
        g.inventory->RemoveInventoryItem(g.Item("item/chips"));
        EXPECT_EQ(g.DesignEvents(), std::vector<std::string>{c.event});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text, "DeletingChips");
        g.engine.Step();
        EXPECT_EQ(g.Cells(), "Wallet Space0 Space1 Space2 Space3");
        ASSERT_EQ(g.inventory->items.size(), 1u);
        // Removing an item that is not held must leave the list alone. In the owned case it checks
        // that Chips went and not Wallet.
        EXPECT_EQ(g.inventory->items[0].scriptableItem, g.Item("item/wallet"));
    }
}

TEST(InventoryTest, LoadingShowsSavedSlotsAtOnceWithoutAnnouncing) {
    Game g(1);  // a side-bar level
    // Saved items are stored under "ITEM_" plus the item's name, with 1 for held. Writing them
    // directly gives a saved inventory without going through a pickup.
    PreferenceStore::Current().SetInt("ITEM_Wallet", 1);
    PreferenceStore::Current().SetInt("ITEM_Key", 1);
    g.inventory->LoadInventory();
    g.engine.Step();
    GameObject* old = g.Slot(0);
    g.events.Clear();
    Image* sidebarIcon = g.root->Find("UI/HUD/Sidebar/Icon")->GetComponent<Image>();

    // Loading again replaces the slots rather than adding to them.
    g.inventory->LoadInventory();
    ASSERT_EQ(g.inventory->items.size(), 2u);
    // No frame has passed since loading, so loaded slots skip the wait that a picked item goes
    // through.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(Game::Shown(g.Slot(i)));
    EXPECT_TRUE(old->IsDestroyPending());
    // Loading does send the pickup events again. What it leaves out is the side bar announcement
    // checked below.
    EXPECT_EQ(g.DesignEvents(), (std::vector<std::string>{"Pickup Wallet", "Pickup Key"}));
    g.engine.RunSeconds(1);
    EXPECT_EQ(g.Cells(), "Key Wallet Space0 Space1 Space2");
    // The template gives this image no sprite, so null after a whole second shows that nothing was
    // assigned to it, not even late.
    EXPECT_EQ(sidebarIcon->sprite, nullptr);
    EXPECT_FALSE(Game::Shown(g.root->Find("UI/HUD/Sidebar")));
}

// The drop code destroys the slot again after the removal did, in one frame.
TEST(ItemUITest, DestroyTwiceInOneFrameDoesNoHarm) {
    Game g(0);
    g.Pick("item/chips");
    g.Pick("item/wallet");
    g.engine.Step();
    GameObject* chips = g.Slot(0);
    ItemUI* ui = chips->GetComponent<ItemUI>();
    // These references turn false once their object is gone, so they can be tested after the frame
    // in which a raw pointer would dangle.
    Ref<GameObject> chipsRef(chips), walletRef(g.Slot(1));
    LogCapture log;
    g.inventory->RemoveInventoryItem(g.Item("item/chips"));
    EXPECT_TRUE(chips->IsDestroyPending());
    ui->Destroy();  // the object lives to the end of the frame
    g.engine.Step();
    EXPECT_FALSE(chipsRef);
    // The second destroy must not reach the neighbouring slot, and the placeholders below must
    // have been laid out for one item.
    ASSERT_TRUE(walletRef);
    EXPECT_EQ(g.Cells(), "Wallet Space0 Space1 Space2 Space3");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);  // only "DeletingChips"
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace mw::test
