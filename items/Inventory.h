#pragma once
// The inventory bar of the gameplay window: one slot per owned item, newest
// first, then placeholder cells so the bar never shows fewer cells than it
// has placeholders. Owned items are saved as one key per item and the bar is
// rebuilt from those keys on every level load.
#include <vector>

#include "items/InventoryItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace mw {

class ScriptableItem;
class Template;

class Inventory : public Component {
    MW_COMPONENT(Inventory, Component)
public:
    std::vector<Ref<GameObject>> emptySpaces;  // placeholders, children of uiParent
    std::vector<InventoryItem> items;          // in the order added, newest last
    Ref<GameObject> uiParent;                  // its child order is the bar's order
    const Template* uiItemTemplate = nullptr;  // one slot, with an ItemUI and an Animator
    std::vector<const ScriptableItem*> allItems;  // every ownable item, in load order

    // The gameplay window's inventory through the UI root, or null.
    static Inventory* Current();

    // `pickedItem` is the tapped scene object, or null; `isLoaded` shows the
    // slot at once; `fromSaveManager` marks a restore (no announcement).
    void AddInventoryItem(const ScriptableItem* _item, Transform* pickedItem, bool isLoaded, bool fromSaveManager);
    // Removes the first slot of `_item`.
    void RemoveInventoryItem(const ScriptableItem* _item);
    // Rebuilds the bar from the saved keys.
    void LoadInventory();
    void SaveInventory();
    // Writes every key as not owned.
    void SetUpInventory();
    // Forgets every item and saves that; the slots stay until the next load.
    void ClearInventory();
    void CheckMyEmtySpaces();

    Routine IECheckMyEmptySpaces();
    Routine MoveObjectAndAddInventory(Ref<GameObject> pickedItem, InventoryItem item);
};

}  // namespace mw
