#pragma once
// The chips: taking them branches the story.
#include "items/ItemPickUp.h"

namespace mw {

class ItemPickup_Chips : public ItemPickUp {
    MW_COMPONENT(ItemPickup_Chips, ItemPickUp)
public:
    const ScriptableLevel* nextScriptable = nullptr;

    void OnPointerDown(const PointerEventData& _data) override;
};

}  // namespace mw
