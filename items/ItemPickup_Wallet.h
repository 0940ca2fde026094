#pragma once
// The wallet: every tap releases a level waiting for an event, taken or not.
#include "items/ItemPickUp.h"

namespace mw {

class ItemPickup_Wallet : public ItemPickUp {
    MW_COMPONENT(ItemPickup_Wallet, ItemPickUp)
public:
    void OnPointerDown(const PointerEventData& _data) override;

private:
    static void Unpause();
};

}  // namespace mw
