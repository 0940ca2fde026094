// The saved inventory: one "ITEM_" key per known item in a real SQLite
// store, written and read through the real HUD inventory and level loader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/Inventory.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/services/MemoryEventLog.h"
#include "platform/store/PreferenceStore.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "story/ScoreWindow.h"
#include "tests/support/TempStore.h"
#include "ui/UIManager.h"

namespace mw::test {
namespace {

// Builds a small game from in-memory content over a temporary preference store, then compares what
// the inventory holds with the keys it saved. Each test starts a Game with a chosen level number
// and keys, changes the held items, saves, loads or completes a level, and checks held names, keys
// and slots. The level number and keys must be stored before the first frame, because the level
// load in that frame reads them. The order here fixes the positions in the vectors Keys() returns.
const char* kNames[] = {"Chips", "Wallet", "Taser", "Bone", "Key"};

// Note is an item the inventory does not list.
const char* kRecords = R"({"records": [
  {"type": "AnimatorController", "id": "ui/shown", "parameters": [{"name": "isShown", "kind": "bool"}],
   "layers": [{"states": [{"name": "Idle"}]}]},
  {"type": "ScriptableItem", "id": "Chips", "itemName": "Chips"},
  {"type": "ScriptableItem", "id": "Wallet", "itemName": "Wallet"},
  {"type": "ScriptableItem", "id": "Taser", "itemName": "Taser"},
  {"type": "ScriptableItem", "id": "Bone", "itemName": "Bone"},
  {"type": "ScriptableItem", "id": "Key", "itemName": "Key"},
  {"type": "ScriptableItem", "id": "Note", "itemName": "Note"}]})";

const char* kTemplates = R"({"template": "slot", "root": {"name": "Slot",
  "components": [{"type": "Animator", "controller": "ui/shown"}, {"type": "ItemUI", "anmtr": ""}]}})";

// Bar starts with exactly two children, Space0 and Space1, which Slots() subtracts; adding a space
// here means changing that number too.
const char* kGame = R"({"template": "game", "root": {"name": "Game", "children": [
  {"name": "UI", "components": [{"type": "UIManager", "gameplayWindow": "UI/HUD", "scoreWindow": "UI/Score"}],
   "children": [
    {"name": "Score", "components": [{"type": "Animator", "controller": "ui/shown"},
                                     {"type": "ScoreWindow", "anmtrWindow": "UI/Score", "isRight": true}]},
    {"name": "HUD",
     "components": [{"type": "Animator", "controller": "ui/shown"},
                    {"type": "GameplayWindow", "anmtrWindow": "UI/HUD", "inventory": "UI/HUD"},
                    {"type": "Inventory", "uiParent": "UI/HUD/Bar", "uiItemTemplate": "slot",
                     "emptySpaces": ["UI/HUD/Bar/Space0", "UI/HUD/Bar/Space1"],
                     "allItems": ["Chips", "Wallet", "Taser", "Bone", "Key"]}],
     "children": [{"name": "Bar", "children": [{"name": "Space0"}, {"name": "Space1"}]}]}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "rootLevels": ["level0", "level1", "level2"]}]}]}})";

std::string Level(int i) {
    return R"({"template": "level)" + std::to_string(i) + R"(", "root": {"name": "Level)" + std::to_string(i) +
           R"(", "components": [{"type": "Level"}]}})";
}

// The game started at a saved level number, with some keys already saved.
class Game {
public:
    // What a level load reads is stored first, then the content is built and one frame runs. A
    // failed content load is only recorded and leaves inventory null, since gtest's fatal
    // assertions cannot be used in a constructor.
    Game(int savedLevel, std::vector<std::pair<std::string, int>> keys = {})
        : engine(EngineConfig{.frameTime = 0.25f, .fixedDeltaTime = 0.25f, .maxFrameTime = 1}) {
        // These statics outlive a Game, and the table test builds three in one run, so pointers
        // from the previous one are dropped first.
        UIManager::instance = nullptr;
        LevelManager::instance = nullptr;
        Level::instance = nullptr;
        EventLog::Set(&events);
        SaveManager::SaveCurrentLevel(savedLevel);
        for (const auto& [key, value] : keys) store().SetInt(key, value);
        MemoryFiles files;
        files.Add("content/records.json", kRecords);
        files.Add("content/templates.json", kTemplates);
        for (int i = 0; i < 3; ++i) files.Add("content/level" + std::to_string(i) + ".json", Level(i));
        files.Add("content/game.json", kGame);
        auto loaded = Content::Load(files, "content");
        EXPECT_TRUE(loaded.ok()) << loaded.error().ToString();
        if (!loaded.ok()) return;
        content = std::move(*loaded);
        root = Instantiate(*content->FindTemplate("game"));
        inventory = root->Find("UI/HUD")->GetComponent<Inventory>();
        // The level loads in this frame and empties or restores the inventory, so Held() means
        // something only afterwards.
        engine.Step();
    }
    // The log is a member, so the global pointer to it must be cleared before it is destroyed.
    ~Game() { EventLog::Set(nullptr); }

    PreferenceStore& store() { return temp.store(); }
    const ScriptableItem* Item(const char* id) const { return content->Get<ScriptableItem>(id); }
    void Pick(const char* id) { inventory->AddInventoryItem(Item(id), nullptr, false, false); }
    std::vector<std::string> Held() const {
        std::vector<std::string> names;
        for (const InventoryItem& e : inventory->items) names.push_back(e.scriptableItem->itemName);
        return names;
    }
    // Every listed item's key: -1 when missing.
    std::vector<int> Keys() {
        std::vector<int> values;
        // The fallback of -1 keeps a key that was never written apart from one saved as 0; the
        // midCycle case depends on that difference.
        for (const char* n : kNames) values.push_back(store().GetInt(std::string("ITEM_") + n, -1));
        return values;
    }
    size_t Slots() const { return root->Find("UI/HUD/Bar")->childCount() - 2; }

    TempStore temp;
    MemoryEventLog events;
    Engine engine;
    std::unique_ptr<Content> content;
    GameObject* root = nullptr;
    Inventory* inventory = nullptr;
};

using Names = std::vector<std::string>;

TEST(SaveManagerInventoryTest, SavedKeysAreTheHeldSetAndLoadFollowsTheListOrder) {
    Game g(1);
    ASSERT_NE(g.inventory, nullptr);
    // Key comes before Wallet, and Wallet twice, so pickup order or a duplicate would show in the
    // list after loading.
    for (const char* id : {"Key", "Wallet", "Wallet", "Note"}) g.Pick(id);
    SaveManager::SaveInventory();  // through the UI root, as the result window does
    g.temp.Reopen();
    EXPECT_EQ(g.Keys(), (std::vector<int>{0, 1, 0, 0, 1}));
    // Saving writes a key for a held item even when it is not listed, while loading goes by the
    // list alone.
    EXPECT_EQ(g.store().GetInt("ITEM_Note", -1), 1);

    // Emptied directly, because ClearInventory() would also save zeros and leave nothing to
    // restore.
    g.inventory->items.clear();
    g.inventory->LoadInventory();
    // Picked up as Key, Wallet; restored in list order, once each; Note is not listed.
    EXPECT_EQ(g.Held(), (Names{"Wallet", "Key"}));
    g.engine.Step();
    EXPECT_EQ(g.Slots(), 2u);

    // Saving a smaller set clears the keys of items given away.
    g.inventory->RemoveInventoryItem(g.Item("Key"));
    g.inventory->SaveInventory();
    EXPECT_EQ(g.Keys(), (std::vector<int>{0, 1, 0, 0, 0}));
    g.inventory->SetUpInventory();
    EXPECT_EQ(g.Keys(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(SaveManagerInventoryTest, ClearingForgetsItemsAndSavesEveryKeyEmpty) {
    Game g(1);
    g.Pick("Chips");
    g.Pick("Bone");
    g.inventory->SaveInventory();
    g.engine.Step();
    // No SaveInventory() follows: clearing itself must turn the saved 1s of Chips and Bone into 0.
    g.inventory->ClearInventory();
    EXPECT_TRUE(g.inventory->items.empty());
    EXPECT_EQ(g.Keys(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(g.Slots(), 2u);  // the slots wait for the reload
    // All listed keys are 0 now, so loading restores nothing and only removes the two old slots,
    // which are gone after the next frame.
    g.inventory->LoadInventory();
    g.engine.Step();
    EXPECT_EQ(g.Slots(), 0u);
}

TEST(SaveManagerInventoryTest, WinningALevelSavesWhatIsHeld) {
    // Level 1 does not start a cycle, so Bone is restored from its key. It is then given away, and
    // winning must overwrite its old 1 as well as add Chips.
    Game g(1, {{"ITEM_Bone", 1}});
    g.inventory->RemoveInventoryItem(g.Item("Bone"));
    g.Pick("Chips");
    LogCapture quiet;  // this game has no fade window to leave through
    g.root->Find("UI/Score")->GetComponent<ScoreWindow>()->CompleteLevel();
    EXPECT_EQ(g.Keys(), (std::vector<int>{1, 0, 0, 0, 0}));
}

// Three level templates: number 0 and 3 start a cycle, number 4 does not.
TEST(SaveManagerInventoryTest, LevelLoadEmptiesAtCycleStartAndOtherwiseRestores) {
    struct Case {
        const char* name;
        int savedLevel;
        std::vector<std::pair<std::string, int>> keys;
        Names held;
        std::vector<int> keysAfter;
    };
    // With three templates, 0 % 3 and 3 % 3 are 0, so those loads empty the inventory and write 0
    // to every listed key. 4 % 3 is 1, so that load only reads, and the three missing keys stay at
    // -1.
    const Case cases[] = {
        {"freshInstall", 0, {}, {}, {0, 0, 0, 0, 0}},
        {"midCycle", 4, {{"ITEM_Wallet", 1}, {"ITEM_Key", 1}}, {"Wallet", "Key"}, {-1, 1, -1, -1, 1}},
        {"nextCycle", 3, {{"ITEM_Wallet", 1}, {"ITEM_Key", 1}}, {}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.savedLevel, c.keys);
        EXPECT_EQ(g.Held(), c.held);
        EXPECT_EQ(g.Keys(), c.keysAfter);
        // A retry loads the same level again: what was picked up since the last save is gone.
        g.Pick("Taser");
        // Picking up writes no key, so midCycle gets back just Wallet and Key, and the other two
        // cases end up empty again.
        LevelManager::instance->LoadLevel();
        EXPECT_EQ(g.Held(), c.held);
        g.engine.Step();
        EXPECT_EQ(g.Slots(), c.held.size());
    }
}

}  // namespace
}  // namespace mw::test
