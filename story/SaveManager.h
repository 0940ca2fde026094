#pragma once
// The player's progress: the keys of the preference store and the default
// rule of each. No state of its own; every read goes to the store.
#include <string>
#include <string_view>

#include "story/StoryEnums.h"

namespace mw {

class Inventory;
class ScriptableItem;

class SaveManager {
public:
    static constexpr const char* kCurrentLevel = "CurrentLevel";
    static constexpr const char* kPDPhase = "PDPhase";
    static constexpr const char* kAlliance = "ALLIANCE";
    static constexpr const char* kPlayerExperience = "PlayerExperience";
    static constexpr const char* kClickItem = "ClickItem";
    static constexpr const char* kItemPrefix = "ITEM_";

    // A missing level is first stored as 0.
    static int LoadCurrentLevel();
    static void SaveCurrentLevel(int _level);
    // LoadCurrentLevel() + 1, what callers save to go on; a level at the
    // top of the int range stays there (with a warning) instead of wrapping.
    static int NextLevel();
    // The value read (0 when missing) is written back.
    static int LoadPDPhase();
    static void SavePDPhase(int _phase);
    // -1 (NONE) when missing; writes nothing.
    static Factions LoadAlliance();
    static void SaveAlliance(Factions _faction);

    static void SaveTotalRegularCurrency(int _totalCurrency);
    static void SaveTotalPremiumCurrency(int _totalCurrency);
    static void SaveTotalLevelCurrency(int _totalCurrency);
    // Add to the stored amount (may be negative). A sum past the int range
    // stays at its edge, with a warning, instead of wrapping.
    static void SaveRegularCurrency(int _currency);
    static void SavePremiumCurrency(int _currency);
    static void SaveLevelCurrency(int _currency);
    // 0 when missing, without writing.
    static int LoadRegularCurrency();
    static int LoadPremiumCurrency();
    static int LoadLevelCurrency();
    static void SaveTotalCurrency(Currency _currency, int _totalCurrency);
    static void SaveCurrency(Currency _currency, int _currencyStep);
    // A missing amount is first stored as 0.
    static int LoadCurrency(Currency _currency);

    static void SavePlayerExperience(float _step);
    static float LoadPlayerExperience();

    static void SaveTutorialState(const std::string& _tutorial, bool _isDone);
    static bool IsTutorialDone(const std::string& _tutorial);

    static std::string CurrencyKey(Currency _currency);

    // Inventory keys, one per item of the inventory's allItems. Without an
    // argument they act on the gameplay window's inventory (none: nothing).
    static void SetupInventoryFile();
    static void SaveInventory();
    static void LoadInventory();
    // Every key 0.
    static void SetupInventoryFile(const Inventory& _inventory);
    // Every key 0, then 1 for each held item: the saved set is what is held.
    static void SaveInventory(const Inventory& _inventory);
    // Restores owned items in allItems order, not the order they were picked.
    static void LoadInventory(Inventory& _inventory);
    static std::string ItemKey(const ScriptableItem& _item);
};

}  // namespace mw
