/*
 * Keeps the list of owned items together with the row of slot objects under uiParent, and leaves
 * storage to SaveManager. AddInventoryItem creates a slot and an entry, RemoveInventoryItem takes
 * both away, and each then starts IECheckMyEmptySpaces, which fills up the row with placeholders a
 * frame later. LoadInventory empties list and row before it asks SaveManager for the saved items.
 * A new item that is not part of a restore is announced by the side bar or by its slot's
 * animation, depending on the level.
 */
#include "items/Inventory.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "items/ItemUI.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/log/Log.h"
#include "platform/services/AnalyticsService.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "story/SaveManager.h"
#include "story/StoryRecords.h"
#include "ui/UIManager.h"

namespace mw {

MW_DEFINE_COMPONENT(Inventory) {
    t.Field("emptySpaces", &Inventory::emptySpaces);
    t.Field("uiParent", &Inventory::uiParent);
    t.Field("uiItemTemplate", &Inventory::uiItemTemplate);
    t.Field("allItems", &Inventory::allItems);
    t.Op("RemoveInventoryItem", &Inventory::RemoveInventoryItem);
    t.Op("LoadInventory", &Inventory::LoadInventory);
    t.Op("SaveInventory", &Inventory::SaveInventory);
    t.Op("SetUpInventory", &Inventory::SetUpInventory);
    t.Op("CheckMyEmtySpaces", &Inventory::CheckMyEmtySpaces);
}

namespace {

GameplayWindow* Hud() { return UIManager::instance ? UIManager::instance->gameplayWindow.get() : nullptr; }

// Null without a LevelManager or a current level; AddInventoryItem then uses the slot animation,
// not the side bar.
Level* CurrentLevel() { return LevelManager::instance ? LevelManager::instance->currentLevel.get() : nullptr; }

}  // namespace

Inventory* Inventory::Current() {
    GameplayWindow* hud = Hud();
    return hud ? hud->inventory.get() : nullptr;
}

void Inventory::AddInventoryItem(const ScriptableItem* _item, Transform* pickedItem, bool isLoaded,
                                 bool fromSaveManager) {
    if (!_item) {
        Log::Error("Inventory " + gameObject().name + ": AddInventoryItem without an item");
        return;
    }
    AnalyticsService::Get().DesignEvent("Pickup " + _item->itemName);

    InventoryItem entry(_item);
    GameObject* slot = uiItemTemplate ? Instantiate(*uiItemTemplate, uiParent.get()) : nullptr;
    if (!uiItemTemplate) Log::Error("Inventory " + gameObject().name + ": no uiItemTemplate to show " + _item->itemName);
    if (slot) {
        // The bar runs opposite to the list: after adding A, B and C, items holds A, B, C while
        // the slots read C, B, A.
        slot->SetAsFirstSibling();
        if (ItemUI* ui = slot->GetComponent<ItemUI>()) {
            ui->scriptableItem = _item;
            ui->draggableTemplate = _item->draggableTemplate;
            ui->Initialize(isLoaded);
        } else {
            Log::Error("Inventory " + gameObject().name + ": slot template " + uiItemTemplate->id + " (" +
                       uiItemTemplate->file + ") has no ItemUI on its root");
        }
        entry.uiItem = slot;
        // Without a tapped scene object, as for a returned item, the slot is activated here
        // whatever state the template gave it.
        if (!pickedItem) slot->SetActive(true);
    }
    // Kept even without a slot, so that saving does not lose the item.
    items.push_back(entry);
    StartCoroutine(IECheckMyEmptySpaces());

    if (fromSaveManager) return;
    Level* level = CurrentLevel();
    if (level && level->useSideBarInventory) {
        if (GameplayWindow* hud = Hud()) hud->ShowNewItemSideBar(_item->icon);
    } else {
        // Only this path switches the tapped object off; the side bar path leaves that to others.
        StartCoroutine(MoveObjectAndAddInventory(pickedItem ? &pickedItem->gameObject() : nullptr, entry));
    }
}

void Inventory::RemoveInventoryItem(const ScriptableItem* _item) {
    if (!_item) {
        Log::Error("Inventory " + gameObject().name + ": RemoveInventoryItem without an item");
        return;
    }
    // Padded to three digits, so level 7 gives "007". Sixteen characters hold any 32-bit int and
    // its terminator.
    char level[16];
    std::snprintf(level, sizeof level, "%03d", SaveManager::LoadCurrentLevel());
    AnalyticsService::Get().DesignEvent(std::string(level) + "_" + _item->itemName);

    // With duplicates the oldest entry goes: from A, B, A the first A is removed, and B and the
    // later A remain.
    auto it = std::find_if(items.begin(), items.end(),
                           [_item](const InventoryItem& e) { return e.scriptableItem == _item; });
    if (it != items.end()) {
        // The slot is destroyed before the entry is erased, because the entry holds the Ref that
        // leads to it.
        if (GameObject* slot = it->uiItem.get()) {
            if (ItemUI* ui = slot->GetComponent<ItemUI>()) ui->Destroy();
            else gameObject().scene().Destroy(slot);
        }
        items.erase(it);
    }
    Log::Error("Deleting" + _item->itemName);
    StartCoroutine(IECheckMyEmptySpaces());
}

void Inventory::LoadInventory() {
    // List and slots must both be emptied first, or the restored items would join the old ones.
    items.clear();
    if (GameObject* parent = uiParent.get())
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (ItemUI* ui = parent->child(i)->GetComponent<ItemUI>()) ui->Destroy();
    SaveManager::LoadInventory(*this);
}

void Inventory::SaveInventory() { SaveManager::SaveInventory(*this); }

void Inventory::SetUpInventory() { SaveManager::SetupInventoryFile(*this); }

void Inventory::ClearInventory() {
    items.clear();
    SaveManager::SaveInventory(*this);
}

void Inventory::CheckMyEmtySpaces() { StartCoroutine(IECheckMyEmptySpaces()); }

Routine Inventory::IECheckMyEmptySpaces() {
    // Slots destroyed in the frame of the call are gone by the next one.
    co_await WaitFrame{};
    GameObject* parent = uiParent.get();
    if (!parent) co_return;
    int slots = 0;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->child(i);
        // A slot on its way out would otherwise take a cell and leave the row one placeholder
        // short.
        if (child->IsDestroyPending()) continue;
        if (child->GetComponent<ItemUI>()) ++slots;  // a hidden slot still holds its cell
        else child->SetActive(false);
    }
    const int spaces = static_cast<int>(emptySpaces.size());
    // With 6 placeholders and 4 slots, 2 placeholders show; with 8 slots the clamp gives 6 and
    // none show. The clamp also keeps the loop's index inside emptySpaces.
    const int k = spaces - std::clamp(slots, 0, spaces);
    for (int j = 0; j < k; ++j) {
        GameObject* space = emptySpaces[j].get();
        if (!space) continue;
        space->SetActive(true);
        // The loop above hid every placeholder under uiParent, so the ones needed are switched on
        // again and moved behind the slots.
        space->SetAsLastSibling();
    }
}

// Takes the entry by value, since items can reallocate or lose it during the wait. The Refs are
// resolved only after the wait, when either object may be gone.
Routine Inventory::MoveObjectAndAddInventory(Ref<GameObject> pickedItem, InventoryItem item) {
    co_await WaitFrame{};
    if (GameObject* slot = item.uiItem.get())
        if (Animator* a = slot->GetComponent<Animator>()) a->SetBool("isShown", true);
    // A returned item has no picked object: its slot stays visible.
    if (GameObject* picked = pickedItem.get()) picked->SetActive(false);
}

}  // namespace mw
