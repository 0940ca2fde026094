#include "ui/HandTutorial_ChipsDrag.h"

#include "items/Inventory.h"
#include "story/StoryRecords.h"

namespace mw {

MW_DEFINE_COMPONENT(HandTutorial_ChipsDrag) {}

void HandTutorial_ChipsDrag::OnEnable() {
    if (Inventory* inventory = Inventory::Current()) {
        // Every match is taken in turn, so the last chips in the bar win.
        for (const InventoryItem& item : inventory->items) {
            if (!item.scriptableItem || item.scriptableItem->itemName != "Chips") continue;
            GameObject* slot = item.uiItem.get();
            if (RectTransform* rect = slot ? slot->GetComponent<RectTransform>() : nullptr) origin = rect;
        }
    }
    StartPasses();
}

}  // namespace mw
