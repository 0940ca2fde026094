#pragma once
// One owned item of the inventory: its record and the slot that shows it.
#include "platform/engine/GameObject.h"

namespace mw {

class ScriptableItem;

class InventoryItem {
public:
    explicit InventoryItem(const ScriptableItem* _item);

    const ScriptableItem* scriptableItem = nullptr;
    Ref<GameObject> uiItem;  // set right after construction; empty if no slot could be made
};

}  // namespace mw
