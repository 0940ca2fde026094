/*
 * An interactable tap runs the base pickup first, then the branch; any other tap does nothing.
 */
#include "items/ItemPickup_Chips.h"

namespace mw {

MW_DEFINE_COMPONENT(ItemPickup_Chips) { t.Field("nextScriptable", &ItemPickup_Chips::nextScriptable); }

void ItemPickup_Chips::OnPointerDown(const PointerEventData& _data) {
    if (!interactable) return;
    ItemPickUp::OnPointerDown(_data);
    Branch(0, nextScriptable);
}

}  // namespace mw
