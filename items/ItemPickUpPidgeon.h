#pragma once
// The dove: taken into the inventory, it flies away instead of bouncing.
#include "items/ItemPickUp.h"
#include "platform/engine/Routine.h"

namespace mw {

class ItemPickUpPidgeon : public ItemPickUp {
    MW_COMPONENT(ItemPickUpPidgeon, ItemPickUp)
public:
    void OnPointerDown(const PointerEventData& _data) override;

    // Waits 2 s of game time, then hides the level's inventory bar. The
    // dove's template starts it (operation "HideInventory").
    Routine HideInventory();
    void StartHideInventory();
};

}  // namespace mw
