/*
 * Starts the wallet hint from the first inventory item's slot, whatever that item is, and hides
 * the hand when any link to that slot is missing.
 */
#include "ui/HandTutorial_WalletDrag.h"

#include "items/Inventory.h"

namespace mw {

MW_DEFINE_COMPONENT(HandTutorial_WalletDrag) {}

void HandTutorial_WalletDrag::OnEnable() {
    Inventory* inventory = Inventory::Current();
    GameObject* slot = inventory && !inventory->items.empty() ? inventory->items.front().uiItem.get() : nullptr;
    RectTransform* rect = slot ? slot->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        HideHand();
        return;
    }
    // Set before StartPasses, so the passes begin with the new origin.
    origin = rect;
    StartPasses();
}

}  // namespace mw
