/*
 * Reads and writes the player's progress as single entries of the current preference store,
 * keeping no copy between calls. Level, phase, alliance, money, experience, tutorials and items
 * have their own keys, and the typed money helpers and the ones taking a `Currency` share the same
 * entries. Additions go through a load, a sum and a full overwrite. The inventory is stored as one
 * 0 or 1 per known item, so it has to be saved after its contents change and loaded once
 * `allItems` is filled.
 */
#include "story/SaveManager.h"

#include "items/Inventory.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedValue.h"
#include "story/StoryRecords.h"

namespace mw {
namespace {
PreferenceStore& Store() { return PreferenceStore::Current(); }
}  // namespace

int SaveManager::LoadCurrentLevel() {
    if (!Store().HasKey(kCurrentLevel)) SaveCurrentLevel(0);
    return Store().GetInt(kCurrentLevel, 0);
}

void SaveManager::SaveCurrentLevel(int _level) { Store().SetInt(kCurrentLevel, _level); }

int SaveManager::NextLevel() { return saved::AddToSaved(kCurrentLevel, LoadCurrentLevel(), 1); }

int SaveManager::LoadPDPhase() {
    int phase = Store().GetInt(kPDPhase, 0);
    SavePDPhase(phase);
    return phase;
}

void SaveManager::SavePDPhase(int _phase) { Store().SetInt(kPDPhase, _phase); }

// The -1 default is `Factions::NONE`, distinct from 0, which is a real faction.
Factions SaveManager::LoadAlliance() { return static_cast<Factions>(Store().GetInt(kAlliance, -1)); }

void SaveManager::SaveAlliance(Factions _faction) { Store().SetInt(kAlliance, static_cast<int>(_faction)); }

// `Currency::Premium` gives "PremiumCurrency"; the money methods all build their key here, so
// changing the suffix would leave stored amounts unread.
std::string SaveManager::CurrencyKey(Currency _currency) { return std::string(CurrencyName(_currency)) + "Currency"; }

void SaveManager::SaveTotalRegularCurrency(int v) { SaveTotalCurrency(Currency::Regular, v); }
void SaveManager::SaveTotalPremiumCurrency(int v) { SaveTotalCurrency(Currency::Premium, v); }
void SaveManager::SaveTotalLevelCurrency(int v) { SaveTotalCurrency(Currency::Level, v); }

// With 100 stored, passing -30 stores 70, whereas `SaveTotalRegularCurrency(-30)` would store -30
// itself.
void SaveManager::SaveRegularCurrency(int v) {
    SaveTotalRegularCurrency(saved::AddToSaved(CurrencyKey(Currency::Regular), LoadRegularCurrency(), v));
}
void SaveManager::SavePremiumCurrency(int v) {
    SaveTotalPremiumCurrency(saved::AddToSaved(CurrencyKey(Currency::Premium), LoadPremiumCurrency(), v));
}
void SaveManager::SaveLevelCurrency(int v) {
    SaveTotalLevelCurrency(saved::AddToSaved(CurrencyKey(Currency::Level), LoadLevelCurrency(), v));
}

int SaveManager::LoadRegularCurrency() { return Store().GetInt(CurrencyKey(Currency::Regular), 0); }
int SaveManager::LoadPremiumCurrency() { return Store().GetInt(CurrencyKey(Currency::Premium), 0); }
int SaveManager::LoadLevelCurrency() { return Store().GetInt(CurrencyKey(Currency::Level), 0); }

void SaveManager::SaveTotalCurrency(Currency _currency, int _totalCurrency) {
    Store().SetInt(CurrencyKey(_currency), _totalCurrency);
}

void SaveManager::SaveCurrency(Currency _currency, int _currencyStep) {
    SaveTotalCurrency(_currency, saved::AddToSaved(CurrencyKey(_currency), LoadCurrency(_currency), _currencyStep));
}

int SaveManager::LoadCurrency(Currency _currency) {
    if (!Store().HasKey(CurrencyKey(_currency))) SaveTotalCurrency(_currency, 0);
    return Store().GetInt(CurrencyKey(_currency), 0);
}

void SaveManager::SavePlayerExperience(float _step) {
    if (!Store().HasKey(kPlayerExperience)) Store().SetFloat(kPlayerExperience, 0.0f);
    Store().SetFloat(kPlayerExperience, Store().GetFloat(kPlayerExperience, 0.0f) + _step);
}

float SaveManager::LoadPlayerExperience() {
    if (!Store().HasKey(kPlayerExperience)) Store().SetFloat(kPlayerExperience, 0.0f);
    return Store().GetFloat(kPlayerExperience, 0.0f);
}

// The tutorial's name is the whole key, without a prefix, so it must not equal another key such as
// "CurrentLevel".
void SaveManager::SaveTutorialState(const std::string& _tutorial, bool _isDone) {
    Store().SetInt(_tutorial, _isDone ? 1 : 0);
}

bool SaveManager::IsTutorialDone(const std::string& _tutorial) { return Store().GetInt(_tutorial, 0) == 1; }

std::string SaveManager::ItemKey(const ScriptableItem& _item) { return kItemPrefix + _item.itemName; }

void SaveManager::SetupInventoryFile() {
    if (Inventory* inventory = Inventory::Current()) SetupInventoryFile(*inventory);
}

void SaveManager::SaveInventory() {
    if (Inventory* inventory = Inventory::Current()) SaveInventory(*inventory);
}

void SaveManager::LoadInventory() {
    if (Inventory* inventory = Inventory::Current()) LoadInventory(*inventory);
}

// Walks the known items, not the held ones, so items given up since the last save also go back to
// 0.
void SaveManager::SetupInventoryFile(const Inventory& _inventory) {
    for (const ScriptableItem* item : _inventory.allItems)
        if (item) Store().SetInt(ItemKey(*item), 0);
}

// The reset must come first: run after the loop, it would wipe the 1s just written. Held items
// must also be in `allItems`, the list that the reset and `LoadInventory` walk.
void SaveManager::SaveInventory(const Inventory& _inventory) {
    SetupInventoryFile(_inventory);
    for (const InventoryItem& entry : _inventory.items)
        if (entry.scriptableItem) Store().SetInt(ItemKey(*entry.scriptableItem), 1);
}

void SaveManager::LoadInventory(Inventory& _inventory) {
    // A copy: adding an item must not disturb the walk.
    const std::vector<const ScriptableItem*> all = _inventory.allItems;
    // Null slots are skipped, and a missing key reads as 0, so an item never saved is not given.
    for (const ScriptableItem* item : all)
        if (item && Store().GetInt(ItemKey(*item), 0) == 1) _inventory.AddInventoryItem(item, nullptr, true, true);
}

}  // namespace mw
